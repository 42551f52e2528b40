# Card gateway: messages, the journal and the exchange with the terminal stand-in over TCP.
add_library(ksnetcomm_noexport SHARED ${CMAKE_CURRENT_LIST_DIR}/noexport_module.cpp)
set_target_properties(ksnetcomm_noexport PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

set(cardgateway_standin_defs
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>"
    NOEXPORT_PATH="$<TARGET_FILE:ksnetcomm_noexport>")

golf_test(cardgateway CatMessage SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_catmessage.cpp
    LIBS golf_cardgateway)
golf_test(cardgateway Gateway SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gateway.cpp
    LIBS golf_cardgateway)
target_compile_definitions(test_cardgateway_Gateway PRIVATE ${cardgateway_standin_defs})
add_dependencies(test_cardgateway_Gateway KSCAT ksnetcomm ksnetcomm_noexport)
golf_test(cardgateway CardJournal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cardjournal.cpp
    LIBS golf_cardgateway golf_server DB)

# Recovery of unfinished card transactions: the API, the dialog, and a process killed between
# an approval and its card row.
add_executable(cardgateway_approve_then_wait ${CMAKE_CURRENT_LIST_DIR}/approve_then_wait.cpp)
target_link_libraries(cardgateway_approve_then_wait PRIVATE golf_cardgateway)
set_target_properties(cardgateway_approve_then_wait PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
golf_test(cardgateway Recovery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recovery.cpp
    LIBS golf_cardgateway golf_server Qt6::Widgets DB)
target_compile_definitions(test_cardgateway_Recovery PRIVATE ${cardgateway_standin_defs}
    APPROVE_THEN_WAIT_PATH="$<TARGET_FILE:cardgateway_approve_then_wait>")
add_dependencies(test_cardgateway_Recovery KSCAT ksnetcomm cardgateway_approve_then_wait)
