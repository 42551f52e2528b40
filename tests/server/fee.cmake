# The fee rules, the green-fee taxes, the charge postings and the fee CSV.
golf_test(server FeeEngine SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feeengine.cpp LIBS golf_server DB)
golf_test(server FeeTax SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feetax.cpp LIBS golf_server DB)
golf_test(server FeePosting SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feeposting.cpp
    LIBS golf_server DB)
golf_test(server FeeCsv SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feecsv.cpp LIBS golf_server DB)
golf_test(server Numbers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_numbers.cpp LIBS golf_server DB)
add_executable(golf_killhelper ${CMAKE_CURRENT_LIST_DIR}/killhelper.cpp)
target_link_libraries(golf_killhelper PRIVATE golf_server)
golf_pch(golf_killhelper CORE)
set_target_properties(golf_killhelper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(test_server_Numbers golf_killhelper)
target_compile_definitions(test_server_Numbers PRIVATE
    KILLHELPER_PATH="$<TARGET_FILE:golf_killhelper>")
