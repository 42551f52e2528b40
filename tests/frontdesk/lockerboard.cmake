# The locker board (modal picker) and the locker ticket.
golf_test(frontdesk TfrmHAH010 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhah010.cpp
    LIBS golf_frontdesk DB)
golf_test(frontdesk TfrmHAH012 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhah012.cpp
    LIBS golf_frontdesk)
