# banking subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    banking/sms/LocalDatabase.h banking/sms/LocalDatabase.cpp
    banking/pickers/FormPickers.h banking/pickers/FormPickers.cpp
    banking/accounts/BankRemoteDataSource.h
    banking/accounts/BankRemoteDataSourceImpl.h banking/accounts/BankRemoteDataSourceImpl.cpp
    banking/accounts/BankRepository.h
    banking/accounts/BankRepositoryImpl.h banking/accounts/BankRepositoryImpl.cpp
)
list(APPEND APP_QML
)
