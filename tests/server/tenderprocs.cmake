# The tenders beside the settlement's tender lines: cards approved elsewhere, gift certificates
# (two cashiers on one certificate), group post-pay and the hotel folio transfer.
golf_test(server TenderProcedures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tenderprocedures.cpp
    LIBS golf_server DB)
