#include "ConsoleOutput.h"
#include "Service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nilar-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nilar reference REST service"));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("SQLite database file."),
        QStringLiteral("path"), QStringLiteral("nilar-service.sqlite"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("TCP port; 0 picks a free one."), QStringLiteral("n"), QStringLiteral("8787"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("Attachment directory (default: beside the database)."), QStringLiteral("dir"));
    parser.addOptions({ dbOption, portOption, hostOption, dataOption });
    parser.process(app);

    Service::Options options;
    options.databasePath = QFileInfo(parser.value(dbOption)).absoluteFilePath();
    options.host = parser.value(hostOption);
    bool portOk = false;
    options.port = parser.value(portOption).toInt(&portOk);
    if (!portOk || options.port < 0 || options.port > 65535) {
        std::fprintf(stderr, "invalid --port\n");
        return 2;
    }
    options.dataDirectory = parser.isSet(dataOption)
        ? QFileInfo(parser.value(dataOption)).absoluteFilePath()
        : QFileInfo(options.databasePath).absolutePath() + QStringLiteral("/nilar-service-data");
    QDir().mkpath(QFileInfo(options.databasePath).absolutePath());

    Service service(options);
    QString error;
    const int port = service.start(&error);
    if (port < 0) {
        std::fprintf(stderr, "nilar-service: %s\n", qPrintable(error));
        return 1;
    }
    ConsoleOutput::line(QStringLiteral("NILAR_SERVICE_LISTENING %1").arg(port));
    return service.run() ? 0 : 1;
}
