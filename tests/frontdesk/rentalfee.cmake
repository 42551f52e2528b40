# The check-in screen's rental and fee-change dialogs.
golf_test(frontdesk TfrmHZH030 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhzh030.cpp
    LIBS golf_frontdesk DB)
golf_test(frontdesk TfrmHZH050 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhzh050.cpp
    LIBS golf_frontdesk DB)
