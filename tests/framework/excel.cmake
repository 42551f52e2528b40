golf_test(framework Excel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_excel.cpp LIBS golf_framework)
