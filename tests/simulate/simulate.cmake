# golf-admin simulate-day as a process: a small day that must end clean, and kill trials (the
# process killed from workstation 1 at a random step, the dead workstation's marks removed as
# support staff do it, the day resumed) on both databases. GOLF_KILL_ROUNDS raises the count.
golf_test(simulate SimulateDay SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_simulateday.cpp
    LIBS golf_cardgateway golf_server DB)
add_dependencies(test_simulate_SimulateDay golf-admin KSCAT ksnetcomm)
set_tests_properties(simulate.SimulateDay simulate.SimulateDay.pg PROPERTIES TIMEOUT 600)
