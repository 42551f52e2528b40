golf_test(framework Frames
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frames.cpp
            ${CMAKE_CURRENT_LIST_DIR}/examples/ExampleFrames.h
            ${CMAKE_CURRENT_LIST_DIR}/examples/ExampleFrames.cpp
    LIBS golf_framework)
target_include_directories(test_framework_Frames PRIVATE ${CMAKE_CURRENT_LIST_DIR}/examples)
