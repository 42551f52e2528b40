# The card cancellation dialog against the card-terminal stand-in, and the manager confirmation.
golf_test(payments CardCancel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cardcancel.cpp
    LIBS golf_payments DB)
target_compile_definitions(test_payments_CardCancel PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_payments_CardCancel KSCAT ksnetcomm)
