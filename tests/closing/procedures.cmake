# The daily closing on the server: the payment-code update, the closing and its cancellation,
# the day lock against the postings, and the day's consistency check with golf-admin check.
golf_test(closing ClosingProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_closingprocedures.cpp
    LIBS golf_server DB)
golf_test(closing DayCheck SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_daycheck.cpp
    LIBS golf_server DB)
add_dependencies(test_closing_DayCheck golf-admin)
