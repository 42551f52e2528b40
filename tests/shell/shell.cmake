golf_test(shell Utils SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_utils.cpp LIBS golf_core)
golf_test(shell Database SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_database.cpp LIBS golf_shell DB)
golf_test(shell Startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp LIBS golf_shell DB)
golf_test(shell Money SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_money.cpp LIBS golf_core)
