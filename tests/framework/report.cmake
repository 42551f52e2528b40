golf_test(framework Report SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_report.cpp LIBS golf_framework)
