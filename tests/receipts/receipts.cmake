golf_test(receipts Receipts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_receipts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReceiptFixture.h LIBS golf_receipts DB)
