# The bill-splitting arithmetic and the three splitting dialogs (1/N prepaid and settlement,
# assigned amount).
golf_test(payments BillSplit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_billsplit.cpp
    LIBS golf_payments)
