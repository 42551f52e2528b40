# The card ledger: approvals, cancellations paired with their approvals, resends, and two
# workstation processes recording one approval at once.
golf_test(server CardProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cardprocedures.cpp
    LIBS golf_server DB)
