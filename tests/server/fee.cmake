# The fee rules, the green-fee taxes, the charge postings and the fee CSV.
golf_test(server FeeEngine SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feeengine.cpp LIBS golf_server DB)
golf_test(server FeeTax SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feetax.cpp LIBS golf_server DB)
golf_test(server FeePosting SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feeposting.cpp
    LIBS golf_server DB)
golf_test(server FeeCsv SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feecsv.cpp LIBS golf_server DB)
golf_test(server Numbers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_numbers.cpp LIBS golf_server DB)
