# The daily closing screen: search, counters and lists, closing and its cancellation.
golf_test(closing TfrmHBI010 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhbi010.cpp
    LIBS golf_closing DB)
