# The starter's caddy and cart assignment dialog.
golf_test(course TfrmHZH130 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhzh130.cpp
    LIBS golf_course DB)
