#include "HostPlugins.h"

#include "core/startup/AppMain.h"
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
        // Start-up has no recovery: the window stays empty and the cause is told.
        if (!started)
            std::fprintf(stderr, "nilar: start-up failed: %s\n", qPrintable(started.error()));
    });
    return QApplication::exec();
}
