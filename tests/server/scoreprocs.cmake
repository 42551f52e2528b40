# The records of play: scorecards, golf records, tournaments and their results, with two desks
# adding at once.
golf_test(server ScoreProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scoreprocedures.cpp
    LIBS golf_server DB)
