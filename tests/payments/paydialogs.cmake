# The two payment dialogs: the OK and Close checks, and their saves against the posting
# procedures (one transaction, books balanced, nothing left by a failed save, the cash receipt
# only after the commit, a card approved at the card-terminal stand-in kept across a failed
# save).
golf_test(payments PayDialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paydialogs.cpp
    LIBS golf_payments DB)
target_compile_definitions(test_payments_PayDialogs PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_payments_PayDialogs KSCAT ksnetcomm)
