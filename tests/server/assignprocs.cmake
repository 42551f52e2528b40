# The starter's caddy and cart assignment: slots filled and cleared, refusals, two starters at once.
golf_test(server AssignProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_assignprocedures.cpp
    LIBS golf_server DB)
