# Two cashiers settling one team at once, and a cashier killed mid-settlement: each cashier is a
# settlement_payworker process (the screen's lookup, the marks, the payment dialog's save).
add_executable(settlement_payworker ${CMAKE_CURRENT_LIST_DIR}/settlement_payworker.cpp)
target_link_libraries(settlement_payworker PRIVATE golf_payments golf_settlement golf_server)
golf_pch(settlement_payworker)
set_target_properties(settlement_payworker PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

golf_test(settlement SettlementRace SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settlementrace.cpp
    LIBS golf_cardgateway golf_server DB)
target_compile_definitions(test_settlement_SettlementRace PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>"
    PAYWORKER_PATH="$<TARGET_FILE:settlement_payworker>")
add_dependencies(test_settlement_SettlementRace settlement_payworker KSCAT ksnetcomm golf-admin)
set_tests_properties(settlement.SettlementRace settlement.SettlementRace.pg PROPERTIES TIMEOUT 900)
