# The package coupon screen and its save procedure PR_HAH011_01.
golf_test(frontdesk TfrmHAH011 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhah011.cpp
    LIBS golf_frontdesk DB)
