/*
 * Turns the command line and the environment into one set of options, then starts the service with
 * them and runs it until it ends. Options come first, then the limits from the environment, and
 * the service is built only once both have been accepted. A bad port or setting ends the process
 * with code 2, a failed start or run with 1. Errors go to stderr, while the port in use is
 * announced through ConsoleOutput.
 */
#include "ConsoleOutput.h"
#include "Service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// A whole-number setting from the environment, at least `least`; false (with
// a message) when it is set to anything else.
template <typename T>
bool readSetting(const char *name, qint64 least, T &value)
{
    // Unset leaves the caller's default in place and counts as success.
    if (!qEnvironmentVariableIsSet(name))
        return true;
    bool ok = false;
    // A variable set to nothing, or to a number past 64 bits, fails to parse and is refused too.
    const qint64 number = qEnvironmentVariable(name).trimmed().toLongLong(&ok);
    if (!ok || number < least) {
        std::fprintf(stderr, "invalid %s\n", name);
        return false;
    }
    value = static_cast<T>(number);
    return true;
}

// The limits on what clients may cost, with their defaults, each open to a
// setting (tests lower them).
bool readLimits(Service::Options &options)
{
    auto &transport = options.transport;
    auto &throttle = options.throttle;
    // A quarter of the workers, rounded down but at least one: 16 give 4, 3 give 1. The setting
    // below can replace it.
    transport.hashingCalls = std::max(1U, HttpServer::workerCount() / 4);
    // Held in the settings' own units while they are read, so that an unset one carries its
    // default through to the conversion back.
    qint64 keepAlive = transport.keepAlive.count();
    qint64 unsentMiB = qint64(transport.unsentReplyBytes >> 20);
    qint64 bodyMiB = qint64(transport.requestBodyBytes >> 20);
    qint64 purgeMilliseconds = options.purge.batchTime.count();
    qint64 purgeWalMiB = options.purge.walBytes >> 20;
    // Stops at the first bad setting, so only one message is printed. Zero is accepted for the
    // connections in all, and for nothing else.
    const bool ok = readSetting("NILAR_SERVICE_KEEP_ALIVE_SECONDS", 1, keepAlive)
        && readSetting("NILAR_SERVICE_CONNECTIONS_PER_ADDRESS", 1, transport.connectionsPerAddress)
        && readSetting("NILAR_SERVICE_CONNECTIONS", 0, transport.connections)
        && readSetting("NILAR_SERVICE_UNSENT_REPLY_MIB", 1, unsentMiB)
        && readSetting("NILAR_SERVICE_REQUEST_BODY_MIB", 1, bodyMiB)
        && readSetting("NILAR_SERVICE_CALLS_PER_ADDRESS", 1, throttle.addressCalls)
        && readSetting("NILAR_SERVICE_SIGNUPS_PER_ADDRESS", 1, throttle.addressSignUps)
        && readSetting("NILAR_SERVICE_PASSWORD_HASHES", 1, transport.hashingCalls)
        && readSetting("NILAR_SERVICE_PURGE_BATCH_ROWS", 1, options.purge.batchRows)
        && readSetting("NILAR_SERVICE_PURGE_BATCH_MS", 1, purgeMilliseconds)
        && readSetting("NILAR_SERVICE_PURGE_WAL_MIB", 1, purgeWalMiB);
    options.purge.batchTime = std::chrono::milliseconds(purgeMilliseconds);
    // From MiB back to bytes: 3 becomes 3145728.
    options.purge.walBytes = purgeWalMiB << 20;
    transport.keepAlive = std::chrono::seconds(keepAlive);
    transport.unsentReplyBytes = std::size_t(unsentMiB) << 20;
    transport.requestBodyBytes = std::size_t(bodyMiB) << 20;
    // Must follow the settings, so that it takes the configured number of hashing calls rather
    // than the default.
    transport.hashingWaitingPerAddress = transport.hashingCalls;
    return ok;
}

} // namespace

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
    // Ends the process itself on --help or an unknown option.
    parser.process(app);

    Service::Options options;
    options.databasePath = QFileInfo(parser.value(dbOption)).absoluteFilePath();
    options.host = parser.value(hostOption);
    bool portOk = false;
    // Text that is no number also yields 0, which is a valid port here; only the flag tells them
    // apart.
    options.port = parser.value(portOption).toInt(&portOk);
    if (!portOk || options.port < 0 || options.port > 65535) {
        std::fprintf(stderr, "invalid --port\n");
        return 2;
    }
    // With /srv/a.sqlite as the database, the default is /srv/nilar-service-data.
    options.dataDirectory = parser.isSet(dataOption)
        ? QFileInfo(parser.value(dataOption)).absoluteFilePath()
        : QFileInfo(options.databasePath).absolutePath() + QStringLiteral("/nilar-service-data");
    // SQLite creates a missing database file, but not the directories above it.
    QDir().mkpath(QFileInfo(options.databasePath).absolutePath());
    if (!readLimits(options))
        return 2;

    Service service(options);
    QString error;
    const int port = service.start(&error);
    if (port < 0) {
        std::fprintf(stderr, "nilar-service: %s\n", qPrintable(error));
        return 1;
    }
    // Printed only once the start has succeeded, with the port it returned: with --port 0 the
    // number cannot be known beforehand.
    ConsoleOutput::line(QStringLiteral("NILAR_SERVICE_LISTENING %1").arg(port));
    return service.run() ? 0 : 1;
}
