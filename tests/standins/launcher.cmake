golf_test(standins Launcher SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_launcher.cpp LIBS golf_launcher)
