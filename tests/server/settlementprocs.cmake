# The in-settlement marks of the cashier's screens: owners, refusals, two cashiers at once.
golf_test(server SettlementProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settlementprocedures.cpp
    LIBS golf_server DB)
