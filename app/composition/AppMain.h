#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <expected>

class QQmlApplicationEngine;

// App's entry point: sets up the window, fills the registry and starts the
// root element in `engine`. Ends with the failing step's error, leaving the
// window empty, when a step fails.
QCoro::Task<std::expected<void, QString>> appMain(QQmlApplicationEngine &engine);

// The fonts (the screens' and the documents'), the single fa_IR locale and
// right-to-left layout; done before any QML loads (also by tests that load
// screens).
void installAppLocaleAndFonts();

// Where the app's QML module is found in the resources.
inline const QString appQmlMain = QStringLiteral("qrc:/Nilar/core/startup/Main.qml");
