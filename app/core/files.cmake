# Application core: start-up, registry, REST client, records, session,
# the central store, preferences, formatting, theme and shared UI.
list(APPEND APP_SOURCES
    core/controller/Controller.h core/controller/Controller.cpp
    core/network/ApiError.h
    core/network/ApiHttpClient.h core/network/ApiHttpClient.cpp
    core/network/ErrorRule.h core/network/ErrorRule.cpp
    core/registry/ServiceLocator.h core/registry/ServiceLocator.cpp
)
list(APPEND APP_QML
    core/startup/Main.qml
)
