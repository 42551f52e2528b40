# The messaging-service stand-in: the sender as a library, and two golf-sms-sender processes
# running at once.
golf_test(standins Messaging SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_messaging.cpp
    LIBS golf_messaging DB)
target_compile_definitions(test_standins_Messaging PRIVATE
    SMS_SENDER_PATH="$<TARGET_FILE:golf-sms-sender>")
add_dependencies(test_standins_Messaging golf-sms-sender)
