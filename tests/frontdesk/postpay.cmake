# The locker post-pay screen and the post-paid detail dialog.
golf_test(frontdesk TfrmHAI040 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhai040.cpp
    LIBS golf_frontdesk DB)
golf_test(frontdesk TfrmHZH160 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhzh160.cpp
    LIBS golf_frontdesk DB)
