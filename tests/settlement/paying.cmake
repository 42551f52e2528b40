# The fee settlement's operations through the screen: merge, 1/N, payment with a card at the
# terminal stand-in and the receipts read back, both cancellations, the row panel, remarks.
golf_test(settlement TfrmHAI030Pay SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhai030pay.cpp
    LIBS golf_settlement golf_payments DB)
target_compile_definitions(test_settlement_TfrmHAI030Pay PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_settlement_TfrmHAI030Pay KSCAT ksnetcomm)
