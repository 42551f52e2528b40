# The check-in save: a player's visit (PR_HAI010_01) and the walk-in reservation (PR_CAI020_01).
golf_test(server CheckinProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_checkinprocedures.cpp
    LIBS golf_server DB)
