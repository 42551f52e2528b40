# A day's visit road through the real screens: check-in with a locker, a rental, a fee change
# and the game progress; the starter's caddy and cart; the fee settlement with a card at the
# terminal stand-in and cash with its cash receipt (receipts read back from PDF); a second team
# prepaid; one settlement cancelled whole and paid again; the day closed on its closing screen.
golf_test(visitroad VisitRoad SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visitroad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VisitRoadDay.h
    LIBS golf_frontdesk golf_course golf_settlement golf_payments golf_closing golf_server DB)
target_compile_definitions(test_visitroad_VisitRoad PRIVATE
    KSCAT_PATH="$<TARGET_FILE:KSCAT>"
    KSNETCOMM_PATH="$<TARGET_FILE:ksnetcomm>")
add_dependencies(test_visitroad_VisitRoad KSCAT ksnetcomm)
