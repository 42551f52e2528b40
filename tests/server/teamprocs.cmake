# The check-in team: cart charge, caddy and cart slots, reservation remarks and meal mark.
golf_test(server TeamProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_teamprocedures.cpp
    LIBS golf_server DB)
