golf_test(framework Grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_grid.cpp LIBS golf_framework DB)
golf_test(framework GridControls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gridcontrols.cpp
    LIBS golf_framework)
