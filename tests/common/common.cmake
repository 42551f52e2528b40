golf_test(common CodeTables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_codetables.cpp
    LIBS golf_common golf_common_widgets DB)
golf_test(common LockerServices SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lockerservices.cpp
    LIBS golf_common DB)
golf_test(common CardServices SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cardservices.cpp
    LIBS golf_common golf_common_widgets DB)
golf_test(common Masking SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_masking.cpp
    LIBS golf_common DB)
golf_test(common CommonDemo SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_commondemo.cpp
    LIBS golf_common golf_common_widgets DB)
