# Helpers shared by every folder.

# Every header is included by its folder path from src/ ("framework/grid/RealGrid.h"), so that a
# crossing of layers shows in the #include line. The database layer lives in src/shell/core but is
# spelled "core/Db.h": a small include folder in the build tree holds a link named core to it.
set(GOLF_INCLUDE_ROOTS ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/golf_include)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/golf_include)
if(NOT EXISTS ${CMAKE_BINARY_DIR}/golf_include/core)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/shell/core ${CMAKE_BINARY_DIR}/golf_include/core
        SYMBOLIC)
endif()

# golf_library(<name> SOURCES ... [LIBS ...])
# A static library of one folder, with the shared precompiled header.
# A library marked CORE links no widgets (the database layer, the server, the tools' core).
function(golf_library name)
    cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${GOLF_INCLUDE_ROOTS})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_CORE)
        golf_pch(${name} CORE)
    else()
        golf_pch(${name})
    endif()
endfunction()

# The Qt headers are precompiled once per kind and reused by every target of that kind.
function(golf_pch target)
    cmake_parse_arguments(ARG "CORE" "" "" ${ARGN})
    if(NOT TARGET golf_pch_widgets)
        add_library(golf_pch_widgets STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_dummy.cpp)
        target_link_libraries(golf_pch_widgets PUBLIC Qt6::Widgets Qt6::Sql Qt6::Network)
        target_precompile_headers(golf_pch_widgets PRIVATE ${PROJECT_SOURCE_DIR}/cmake/golf_pch.h)
        add_library(golf_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_dummy.cpp)
        target_link_libraries(golf_pch_core PUBLIC Qt6::Core Qt6::Sql Qt6::Network)
        target_precompile_headers(golf_pch_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/golf_pch_core.h)
    endif()
    if(ARG_CORE)
        target_precompile_headers(${target} REUSE_FROM golf_pch_core)
    else()
        target_precompile_headers(${target} REUSE_FROM golf_pch_widgets)
    endif()
endfunction()

# golf_test(<folder> <Unit> SOURCES ... LIBS ... [DB])
# CTest name "folder.Unit", labelled with its folder. A DB test runs once on SQLite and,
# when GOLF_PG_CONNINFO is set while testing, once more on PostgreSQL (label "pg").
# A declared test whose source is missing stops the configuration: a test is never left out
# in silence.
function(golf_test folder unit)
    cmake_parse_arguments(ARG "DB" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "test ${folder}.${unit} names no source file")
    endif()
    foreach(src ${ARG_SOURCES})
        if(NOT EXISTS ${src} AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
            message(FATAL_ERROR "test ${folder}.${unit}: source file ${src} is missing "
                "(declared in ${CMAKE_CURRENT_LIST_FILE})")
        endif()
    endforeach()
    set(exe test_${folder}_${unit})
    add_executable(${exe} ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE Qt6::Test golf_testsupport ${ARG_LIBS})
    golf_pch(${exe})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${folder}.${unit} COMMAND ${exe})
    set_tests_properties(${folder}.${unit} PROPERTIES LABELS "${folder}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GOLF_TEST_BACKEND=sqlite;GOLF_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
    if(ARG_DB)
        add_test(NAME ${folder}.${unit}.pg COMMAND ${CMAKE_COMMAND} -E env GOLF_TEST_BACKEND=pg $<TARGET_FILE:${exe}>)
        set_tests_properties(${folder}.${unit}.pg PROPERTIES LABELS "${folder};pg"
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GOLF_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
            SKIP_RETURN_CODE 77)
    endif()
endfunction()
