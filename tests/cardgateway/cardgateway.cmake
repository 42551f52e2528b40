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
