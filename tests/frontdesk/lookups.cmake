# The look-up and view dialogs of the check-in screen and their openers.
golf_test(frontdesk Lookups SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lookups.cpp
    LIBS golf_frontdesk DB)
