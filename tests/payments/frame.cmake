# The payment frame: tenders, keys and totals, and card approvals and cancellations against the
# card-terminal stand-in.
golf_test(payments TfamHZF000 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tfamhzf000.cpp
    LIBS golf_payments DB)
target_compile_definitions(test_payments_TfamHZF000 PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_payments_TfamHZF000 KSCAT ksnetcomm)
