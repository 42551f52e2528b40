golf_test(framework Bases
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bases.cpp
            ${CMAKE_CURRENT_LIST_DIR}/examples/ExampleDb.h
            ${CMAKE_CURRENT_LIST_DIR}/examples/ExampleDb.cpp
            ${CMAKE_CURRENT_LIST_DIR}/examples/ExampleScreens.h
            ${CMAKE_CURRENT_LIST_DIR}/examples/ExampleScreens.cpp
    LIBS golf_framework DB)
target_include_directories(test_framework_Bases PRIVATE ${CMAKE_CURRENT_LIST_DIR}/examples)
