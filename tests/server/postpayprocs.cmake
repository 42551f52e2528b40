# The post-paid business-place bills moved between lockers (PR_HAI040_01).
golf_test(server PostPayProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_postpayprocedures.cpp
    LIBS golf_server DB)
