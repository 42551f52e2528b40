# The posting of a bill: bill lines, tender lines and their mirrors, prepaid bills.
golf_test(server PostingProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_postingprocedures.cpp
    LIBS golf_server DB)
