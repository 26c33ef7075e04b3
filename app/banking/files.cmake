# banking subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    banking/sms/LocalDatabase.h banking/sms/LocalDatabase.cpp
    banking/sms/BankSms.h banking/sms/BankSms.cpp
    banking/sms/BankLogos.h banking/sms/BankLogos.cpp
    banking/sms/BankSmsPatterns.h banking/sms/BankSmsPatterns.cpp
    banking/sms/BankSmsParser.h banking/sms/BankSmsParser.cpp
    banking/sms/BankSmsListQuery.h banking/sms/BankSmsListQuery.cpp
    banking/sms/BankSmsListModel.h banking/sms/BankSmsListModel.cpp
    banking/sms/BankSmsEvents.h banking/sms/BankSmsStates.h
    banking/sms/BankSmsController.h banking/sms/BankSmsController.cpp
    banking/accounts/BankRemoteDataSource.h
    banking/accounts/BankRemoteDataSourceImpl.h banking/accounts/BankRemoteDataSourceImpl.cpp
    banking/accounts/BankRepository.h
    banking/accounts/BankRepositoryImpl.h banking/accounts/BankRepositoryImpl.cpp
    banking/accounts/BankEvents.h banking/accounts/BankStates.h
    banking/accounts/BankController.h banking/accounts/BankController.cpp
    banking/accounts/BankEntryForm.h banking/accounts/BankEntryForm.cpp
)
list(APPEND APP_QML
    banking/sms/BankSmsPage.qml
    banking/sms/BankSmsIntro.qml
    banking/sms/BankSmsPrivacyNote.qml
    banking/sms/BankSmsSearchRow.qml
    banking/sms/BankSmsCard.qml
    banking/sms/BankSmsPartyChooser.qml
    banking/sms/BankSmsSendersSheet.qml
    banking/sms/BankSmsSortSheet.qml
    banking/sms/BankSmsFilterChips.qml
    banking/accounts/BankSummaryCard.qml
    banking/accounts/BankAccountTile.qml
    banking/accounts/BankAccountsPage.qml
    banking/accounts/NewBankAccountPage.qml
    banking/accounts/BankTransactionTile.qml
    banking/accounts/BankAccountEditSheet.qml
    banking/accounts/BankTransactionSheet.qml
    banking/accounts/BankAccountPage.qml
    banking/accounts/BankTransactionFormPage.qml
)
