# banking subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    banking/sms/LocalDatabase.h banking/sms/LocalDatabase.cpp
    banking/sms/BankSms.h banking/sms/BankSms.cpp
    banking/sms/BankLogos.h banking/sms/BankLogos.cpp
    banking/sms/BankSmsPatterns.h banking/sms/BankSmsPatterns.cpp
    banking/sms/BankSmsParser.h banking/sms/BankSmsParser.cpp
    banking/pickers/FormPickers.h banking/pickers/FormPickers.cpp
    banking/accounts/BankRemoteDataSource.h
    banking/accounts/BankRemoteDataSourceImpl.h banking/accounts/BankRemoteDataSourceImpl.cpp
    banking/accounts/BankRepository.h
    banking/accounts/BankRepositoryImpl.h banking/accounts/BankRepositoryImpl.cpp
    banking/accounts/BankEvents.h banking/accounts/BankStates.h
    banking/accounts/BankController.h banking/accounts/BankController.cpp
    banking/accounts/BankEntryForm.h banking/accounts/BankEntryForm.cpp
)
list(APPEND APP_QML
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
