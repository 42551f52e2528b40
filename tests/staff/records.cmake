# The caddy record screens: caddy master, attendance, penalties.
golf_test(staff CaddyScreens SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_caddyscreens.cpp
    LIBS golf_staff DB)
