golf_test(server DemoData SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_demodata.cpp LIBS golf_server DB)
