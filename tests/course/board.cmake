# The starter's board (game progress) and the team sheet it prints.
golf_test(course TfrmHCI010 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhci010.cpp
    LIBS golf_course DB)
golf_test(course TfrmHCP010 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhcp010.cpp
    LIBS golf_course)
