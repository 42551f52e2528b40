# The member notes and the accident records. The member search dialog is the check-in's.
golf_test(course Notes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_notes.cpp
    LIBS golf_course golf_frontdesk DB)
