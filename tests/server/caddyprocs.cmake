# The caddy records: the caddy master with its numbers and masked personal data, the daily
# attendance, the penalties.
golf_test(server CaddyProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_caddyprocedures.cpp
    LIBS golf_server DB)
