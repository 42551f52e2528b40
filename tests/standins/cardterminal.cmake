# The card-terminal stand-in and the client module, exercised over TCP on 127.0.0.1.
golf_test(standins cardterminal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cardterminal.cpp
    LIBS golf_core)
target_include_directories(test_standins_cardterminal PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/cardgateway)
target_compile_definitions(test_standins_cardterminal PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_standins_cardterminal KSCAT ksnetcomm)
