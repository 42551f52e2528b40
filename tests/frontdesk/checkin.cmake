# The check-in screen: registration, walk-ins, team charges and its further buttons.
golf_test(frontdesk TfrmHAI010 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhai010.cpp
    LIBS golf_frontdesk DB)
golf_test(frontdesk TfrmHAI010Buttons SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhai010_buttons.cpp
    LIBS golf_frontdesk DB)
