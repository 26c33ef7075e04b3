# Application core: start-up, registry, REST client, records, session,
# the central store, preferences, formatting, theme and shared UI.
list(APPEND APP_SOURCES
    core/controller/Controller.h core/controller/Controller.cpp
    core/network/ApiError.h
    core/network/ApiHttpClient.h core/network/ApiHttpClient.cpp
    core/network/ErrorRule.h core/network/ErrorRule.cpp
    core/platform/PlatformInterfaces.h
    core/platform/PlatformPlugins.h core/platform/PlatformPlugins.cpp
    core/preferences/PreferencesStore.h core/preferences/PreferencesStore.cpp
    core/preferences/TokenVault.h core/preferences/TokenVault.cpp
    core/registry/RegisterDependencies.h core/registry/RegisterDependencies.cpp
    core/registry/ServiceLocator.h core/registry/ServiceLocator.cpp
    core/startup/AppMain.h core/startup/AppMain.cpp
    core/startup/AppResources.h core/startup/AppResources.cpp
    core/startup/AppShell.h core/startup/AppShell.cpp
    core/startup/Flavor.h
)
list(APPEND APP_QML
    core/startup/Main.qml
    core/startup/RootApp.qml
    core/intro/IntroScreen.qml
    core/session/SplashScreen.qml
    core/session/SignUpScreen.qml
)
