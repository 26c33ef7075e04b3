# ledger subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
)
list(APPEND APP_QML
    ledger/home/HomeScreen.qml
)
