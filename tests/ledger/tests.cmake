# Tests of the ledger.
nilar_add_test(BookTransactionCallsTest SOURCES ledger/BookTransactionCallsTest.cpp)
nilar_add_test(TransactionsControllerTest SOURCES ledger/TransactionsControllerTest.cpp)
nilar_add_test(LedgerServiceTest SOURCES ledger/LedgerServiceTest.cpp)
nilar_add_test(BookTransactionListModelTest SOURCES ledger/BookTransactionListModelTest.cpp)
# A test page driving TransactionsController by input.
nilar_add_test(TransactionsPageTest SOURCES ledger/TransactionsPageTest.cpp)
target_compile_definitions(TransactionsPageTest PRIVATE
    NILAR_TRANSACTIONS_TEST_PAGE="${CMAKE_CURRENT_SOURCE_DIR}/ledger/TransactionsTestPage.qml"
    NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(PartyListQueryTest SOURCES ledger/PartyListQueryTest.cpp)
nilar_add_test(PartyListModelTest SOURCES ledger/PartyListModelTest.cpp)
nilar_add_test(PartiesControllerTest SOURCES ledger/PartiesControllerTest.cpp)
nilar_add_test(PartiesPageTest SOURCES ledger/PartiesPageTest.cpp)
target_compile_definitions(PartiesPageTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(HomeScreenTest SOURCES ledger/HomeScreenTest.cpp)
target_compile_definitions(HomeScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The signed-in app walked by input: intro, first run, profile, settings.
nilar_add_test(SignedInFlowTest SOURCES ledger/SignedInFlowTest.cpp)
target_compile_definitions(SignedInFlowTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(BooksControllerTest SOURCES ledger/BooksControllerTest.cpp)
# The book pages driven by input in the app's window.
nilar_add_test(BookPagesTest SOURCES ledger/BookPagesTest.cpp)
target_compile_definitions(BookPagesTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(PartyDetailControllerTest SOURCES ledger/PartyDetailControllerTest.cpp)
# The party page in the app's window, driven by input against the service.
nilar_add_test(PartyDetailScreenTest SOURCES ledger/PartyDetailScreenTest.cpp)
target_compile_definitions(PartyDetailScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(AmountFieldTest SOURCES ledger/AmountFieldTest.cpp)
nilar_add_test(AmountFormTest SOURCES ledger/AmountFormTest.cpp)
# The new-amount screen in the app's window, against the reference service.
nilar_add_test(NewAmountScreenTest SOURCES ledger/NewAmountScreenTest.cpp)
target_compile_definitions(NewAmountScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The back arrow and the back action of the screens pushed over the home.
nilar_add_test(ScreenBackTest SOURCES ledger/ScreenBackTest.cpp)
# The edit forms against the reference service, and the balance they show.
nilar_add_test(EntryEditTest SOURCES ledger/EntryEditTest.cpp)
nilar_add_test(EntryRowsTest SOURCES ledger/EntryRowsTest.cpp)
# The home's amounts page and an entry's detail sheet, driven by input.
nilar_add_test(AmountsListPageTest SOURCES ledger/AmountsListPageTest.cpp)
target_compile_definitions(AmountsListPageTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The party page's note sheets and statement sheet, against the reference service.
nilar_add_test(PartyNotesAndReportTest SOURCES ledger/PartyNotesAndReportTest.cpp)
target_compile_definitions(PartyNotesAndReportTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The ledger's sheets by key and by tap: Escape over them, an entry's own photo.
nilar_add_test(LedgerSheetsTest SOURCES ledger/LedgerSheetsTest.cpp)
target_compile_definitions(LedgerSheetsTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# An entry's detail sheet as it lays itself out, with its photo's preview.
nilar_add_test(TransactionDetailLookTest SOURCES ledger/TransactionDetailLookTest.cpp)
target_compile_definitions(TransactionDetailLookTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
