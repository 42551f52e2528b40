golf_test(standins ReportViewer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reportviewer.cpp
    LIBS golf_reportviewer)
