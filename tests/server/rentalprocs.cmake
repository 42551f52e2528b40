# The check-in dialogs' writes: a visit's rentals and its fee changes.
golf_test(server RentalProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rentalprocedures.cpp
    LIBS golf_server DB)
