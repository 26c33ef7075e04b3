#pragma once

#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// Runs the built reference service (NILAR_SERVICE_BIN) on a free loopback
// port with a fresh database and data directory, for tests that talk to it
// over a real socket. It reads the service's stdout for the port and for the
// verification codes the service prints in place of sending an SMS.
class ServiceFixture {
public:
    ServiceFixture();
    ~ServiceFixture();
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;

    // Starts the service on `port` (0: a free one); false (with a warning)
    // when it did not come up.
    bool start(int port = 0);
    // Stops the service; the database stays for restart().
    void stop();
    // Stops and starts again on the same database (a new port).
    bool restart();

    // "http://127.0.0.1:PORT/ac/"
    [[nodiscard]] QUrl baseAddress() const;
    // The running service's process id; 0 when it is not running.
    [[nodiscard]] qint64 processId() const;
    [[nodiscard]] QString databasePath() const;
    // Where the service keeps attachment files.
    [[nodiscard]] QString dataDirectory() const;

    // The latest code printed for the phone, waiting briefly for it; empty
    // when none came.
    QString verificationCode(const QString &phone);
    // Signs up and verifies a user over HTTP; returns its token (empty on failure).
    QString createUser(const QString &phone, const QString &password, const QString &name);

    // A blocking JSON POST, for the fixture's own steps; status 0 when no reply.
    struct Reply {
        int status = 0;
        QJsonObject json;
    };
    Reply postJson(const QString &path, const QJsonObject &body, const QString &token = {});

private:
    void readOutput(int waitMillis);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
    QHash<QString, QString> m_codes;
    int m_port = 0;
};
