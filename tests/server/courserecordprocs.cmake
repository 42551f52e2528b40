# The equipment masters: carts and course particulars.
golf_test(server CourseRecordProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_courserecordprocedures.cpp
    LIBS golf_server DB)
