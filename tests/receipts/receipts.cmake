golf_test(receipts Receipts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_receipts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReceiptFixture.h LIBS golf_receipts DB)
golf_test(receipts ViewerReports SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_viewerreports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReceiptFixture.h LIBS golf_receipts DB)
