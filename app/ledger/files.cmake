# ledger subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    ledger/parties/AccountPartyRemoteDataSource.h
    ledger/parties/AccountPartyRemoteDataSourceImpl.h ledger/parties/AccountPartyRemoteDataSourceImpl.cpp
    ledger/parties/AccountPartyRepository.h
    ledger/parties/AccountPartyRepositoryImpl.h ledger/parties/AccountPartyRepositoryImpl.cpp
    ledger/parties/PartyListQuery.h ledger/parties/PartyListQuery.cpp
    ledger/parties/PartiesEvents.h ledger/parties/PartiesStates.h
    ledger/parties/PartyListModel.h ledger/parties/PartyListModel.cpp
    ledger/parties/PartiesController.h ledger/parties/PartiesController.cpp
    ledger/parties/PartyContactPicker.h ledger/parties/PartyContactPicker.cpp
    ledger/transactions/BookTransactionRemoteDataSource.h
    ledger/transactions/BookTransactionRemoteDataSourceImpl.h ledger/transactions/BookTransactionRemoteDataSourceImpl.cpp
    ledger/transactions/BookTransactionRepository.h
    ledger/transactions/BookTransactionRepositoryImpl.h ledger/transactions/BookTransactionRepositoryImpl.cpp
    ledger/transactions/EntryList.h ledger/transactions/EntryList.cpp ledger/transactions/EntryResult.h
    ledger/transactions/TransactionListQuery.h ledger/transactions/TransactionListQuery.cpp
    ledger/transactions/TransactionShareText.h ledger/transactions/TransactionShareText.cpp
    ledger/transactions/TransactionsEvents.h ledger/transactions/TransactionsStates.h
    ledger/transactions/BookTransactionListModel.h ledger/transactions/BookTransactionListModel.cpp
    ledger/transactions/TransactionsController.h ledger/transactions/TransactionsController.cpp
    ledger/home/HomeState.h ledger/home/HomeState.cpp
    ledger/books/BookRemoteDataSource.h
    ledger/books/BookRemoteDataSourceImpl.h ledger/books/BookRemoteDataSourceImpl.cpp
    ledger/books/BookRepository.h
    ledger/books/BookRepositoryImpl.h ledger/books/BookRepositoryImpl.cpp
    ledger/books/BooksEvents.h ledger/books/BooksStates.h
    ledger/books/BooksController.h ledger/books/BooksController.cpp
    ledger/books/BookShelf.h ledger/books/BookShelf.cpp
    ledger/party/PartyDetailEvents.h ledger/party/PartyDetailStates.h
    ledger/party/AccountPartyNoteListModel.h ledger/party/AccountPartyNoteListModel.cpp
    ledger/party/PartyDetailController.h ledger/party/PartyDetailController.cpp
    ledger/party/PartyPageEntries.h ledger/party/PartyPageEntries.cpp
    ledger/transactions/AmountField.h ledger/transactions/AmountField.cpp
    ledger/transactions/MoneyEntryForm.h ledger/transactions/MoneyEntryForm.cpp
    ledger/transactions/AmountForm.h ledger/transactions/AmountForm.cpp
    ledger/transactions/AmountEditForm.h ledger/transactions/AmountEditForm.cpp
    ledger/transactions/EntryRows.h ledger/transactions/EntryRows.cpp
)
list(APPEND APP_QML
    ledger/home/HomeScreen.qml
    ledger/home/HomeDrawer.qml
    ledger/home/HomeBottomBar.qml
    ledger/home/EmptyPage.qml
    ledger/parties/PartiesPage.qml
    ledger/parties/PartiesStatusCard.qml
    ledger/parties/PartiesPeriodRow.qml
    ledger/parties/PartiesSearchRow.qml
    ledger/parties/PartyListItem.qml
    ledger/parties/PartyFilterChips.qml
    ledger/parties/PartiesSortSheet.qml
    ledger/parties/NewPartySheet.qml
    ledger/parties/BookFirstDialog.qml
    ledger/books/NewBookPage.qml
    ledger/books/BookSwitcherSheet.qml
    ledger/books/EditBookPage.qml
    ledger/books/BookListItem.qml
    ledger/books/CurrencyChoice.qml
    ledger/books/BookForm.qml
    ledger/party/PartyDetailScreen.qml
    ledger/party/PartyScreenReactions.qml
    ledger/party/PartyStatusCard.qml
    ledger/party/PartyActionRow.qml
    ledger/party/PartySearchRow.qml
    ledger/party/PartyTabSwitch.qml
    ledger/party/PartyListArea.qml
    ledger/party/PartyNoteRow.qml
    ledger/party/PartyMoneyButtons.qml
    ledger/party/NoGoodsDialog.qml
    ledger/party/EditPartySheet.qml
    ledger/party/OpeningBalanceSheet.qml
    ledger/transactions/NewAmountScreen.qml
    ledger/transactions/AmountEntryField.qml
    ledger/transactions/EntryBankChoice.qml
    ledger/transactions/EntryDetailsCard.qml
    ledger/transactions/DateTimeRows.qml
    ledger/party/NewNoteSheet.qml
    ledger/party/NoteDetailSheet.qml
    ledger/party/PartyNoteAndReportSheets.qml
    ledger/transactions/TransactionListItem.qml
    ledger/transactions/AmountsListItem.qml
    ledger/transactions/EntryDirectionIcon.qml
    ledger/transactions/TransactionFilterChips.qml
    ledger/transactions/PartySortSheet.qml
    ledger/transactions/TransactionDetailSheet.qml
    ledger/transactions/TransactionGoodsLine.qml
    ledger/transactions/EditAmountScreen.qml
    ledger/transactions/AmountsListPage.qml
)
