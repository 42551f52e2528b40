# The prepaid settlement screen: the charges by unit and kind, merge and 1/N on the list,
# payment row by row through the prepaid payment dialog (a card at the terminal stand-in) with
# the receipts read back, the stored bill of a prepaid visit, and the whole cancellation.
golf_test(settlement TfrmHAI020 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhai020.cpp
    LIBS golf_settlement golf_payments DB)
target_compile_definitions(test_settlement_TfrmHAI020 PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_settlement_TfrmHAI020 KSCAT ksnetcomm)
