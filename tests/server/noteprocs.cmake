# The course's notes: member profiles, and the accidents with their numbers per day and the
# masked registration numbers of victim and offender.
golf_test(server NoteProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_noteprocedures.cpp
    LIBS golf_server DB)
