# The settlement statements of the three units on the demo day.
golf_test(settlement ChargeQuery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chargequery.cpp
    LIBS golf_settlement DB)
