# The fee-module test screen.
golf_test(frontdesk TfrmHXS010 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhxs010.cpp
    LIBS golf_frontdesk DB)
