# The equipment master screens: carts and course particulars.
golf_test(course CourseRecords SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_courserecords.cpp
    LIBS golf_course DB)
