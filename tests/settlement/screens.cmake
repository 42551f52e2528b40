# The fee settlement and the settlement inquiry: the lookup, its lists and the cashier's marks.
golf_test(settlement TfrmHAI030 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhai030.cpp
    LIBS golf_settlement DB)
golf_test(settlement TfrmHAS030 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhas030.cpp
    LIBS golf_settlement DB)
