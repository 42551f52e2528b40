# Lockers held by the desk that locked them (HA200MS.HOLD_IP / HOLD_EMP_NO).
golf_test(common LockerHolds SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lockerholds.cpp
    LIBS golf_common DB)
