# The card ledger of a bill against its card tender lines: unused approvals, the day's mismatches.
golf_test(server BillLedger SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_billledger.cpp
    LIBS golf_server DB)
