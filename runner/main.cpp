#include "HostPlugins.h"

#include "composition/AppMain.h"
#include "core/startup/LocalTimeZone.h"

#include <QApplication>
#include <QQmlApplicationEngine>

#include <QCoro/QCoroTask>

#include <cstdio>

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QApplication app(argc, argv);
    configureHostApplication(app);
    registerGeneratedPlugins();

    QQmlApplicationEngine engine;
    QCoro::connect(appMain(engine), &app, [](const std::expected<void, QString> &started) {
        // Start-up has no recovery: the cause is told and the program ends.
        if (!started) {
            std::fprintf(stderr, "nilar: start-up failed: %s\n", qPrintable(started.error()));
            // Queued: start-up may fail before the event loop runs.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    });
    return QApplication::exec();
}
