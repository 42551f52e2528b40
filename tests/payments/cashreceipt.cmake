# The cash-receipt dialog against the card-terminal stand-in: figures, bad input sending nothing,
# issue and cancellation with the rows they leave, failed writes answered at the network, and a
# second cashier issuing for the same bill.
golf_test(payments TfrmHZH180 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfrmhzh180.cpp
    LIBS golf_payments DB)
target_compile_definitions(test_payments_TfrmHZH180 PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_payments_TfrmHZH180 KSCAT ksnetcomm)
