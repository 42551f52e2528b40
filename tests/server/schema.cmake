golf_test(server Schema SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_schema.cpp LIBS golf_server DB)
