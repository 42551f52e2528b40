# The package meal coupon sent to a phone (PR_HAH011_01), two desks at once.
golf_test(server CouponProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_couponprocedures.cpp
    LIBS golf_server DB)
