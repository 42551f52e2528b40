# The cash-receipt ledger: issues bounded by the bill's cash, cancellations stored negative, the
# club's settings, prepaid top-ups stored masked, and two workstation processes issuing for one
# bill at once.
golf_test(server CashReceiptProcedures
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cashreceiptprocedures.cpp
    LIBS golf_server DB)
