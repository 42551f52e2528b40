# The records of play: scorecards, golf records and tournament results.
golf_test(course Scores SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scores.cpp
    LIBS golf_course golf_frontdesk DB)
