# banking subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    banking/sms/LocalDatabase.h banking/sms/LocalDatabase.cpp
)
list(APPEND APP_QML
)
