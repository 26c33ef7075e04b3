# Tests of the ledger.
nilar_add_test(BookTransactionCallsTest SOURCES ledger/BookTransactionCallsTest.cpp)
nilar_add_test(TransactionsControllerTest SOURCES ledger/TransactionsControllerTest.cpp)
nilar_add_test(LedgerServiceTest SOURCES ledger/LedgerServiceTest.cpp)
