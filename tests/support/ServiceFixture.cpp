/*
 * Runs the service as a child process and learns its port and the verification codes from the
 * lines it prints. Nothing reads that output in the background: `start()` and `verificationCode()`
 * pull it in through `readOutput()`, which keeps unfinished lines in `m_pending`. `start()` must
 * succeed before any call over HTTP, since the address is made from the reported port. The
 * temporary directory outlives each process and goes with the fixture.
 */
#include "ServiceFixture.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Allowed twice over in `start()`: once for the process to launch and again for it to report its
// port.
constexpr int startMillis = 15000;
constexpr int codeMillis = 5000;

} // namespace

ServiceFixture::ServiceFixture() = default;

ServiceFixture::~ServiceFixture()
{
    stop();
}

bool ServiceFixture::start(int port)
{
    // Made on the first start only, so that a later one finds the same database and files.
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            qWarning() << "ServiceFixture: no temporary directory";
            return false;
        }
    }
    const QString program = qEnvironmentVariable("NILAR_SERVICE_BIN");
    if (program.isEmpty()) {
        qWarning() << "ServiceFixture: NILAR_SERVICE_BIN is not set";
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // The service's stderr goes straight to the test's own; stdout stays in the pipe for
    // `readOutput()`.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes never reaches stop(): the service must go with it,
    // or it keeps the test's output open and ctest waits for its timeout.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(program,
        { QStringLiteral("--db"), databasePath(), QStringLiteral("--data"), dataDirectory(),
            QStringLiteral("--port"), QString::number(port) });
    if (!m_process->waitForStarted(startMillis)) {
        qWarning() << "ServiceFixture: cannot start" << program << m_process->errorString();
        return false;
    }
    m_port = 0;
    const QDeadlineTimer deadline(startMillis);
    // Reads in short waits, so that a service that exits early ends the loop at once instead of
    // using up the whole deadline.
    while (m_port == 0 && !deadline.hasExpired() && m_process->state() == QProcess::Running)
        readOutput(100);
    if (m_port == 0)
        qWarning() << "ServiceFixture: the service did not report its port";
    return m_port != 0;
}

void ServiceFixture::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // Asks first, so the service can close its database in its own way, and kills it only
        // after five seconds without an exit.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    m_port = 0;
}

bool ServiceFixture::restart()
{
    stop();
    // Started without a port, so the service picks a new one: addresses taken from `baseAddress()`
    // before this are stale.
    return start();
}

QUrl ServiceFixture::baseAddress() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/ac/").arg(m_port));
}

qint64 ServiceFixture::processId() const
{
    return m_process ? m_process->processId() : 0;
}

QString ServiceFixture::databasePath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("nilar.sqlite")) : QString();
}

QString ServiceFixture::dataDirectory() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("data")) : QString();
}

// Takes in whatever the service has printed and notes the port and codes.
void ServiceFixture::readOutput(int waitMillis)
{
    if (!m_process)
        return;
    // Waits only when nothing is buffered, so output already here is handled without delay.
    if (m_process->bytesAvailable() == 0)
        m_process->waitForReadyRead(waitMillis);
    m_pending += m_process->readAllStandardOutput();
    qsizetype end = 0;
    // Takes whole lines only. If the pipe gives "NILAR_SERVICE_LISTENING 40" and then "123" with
    // the line end, the first piece stays in `m_pending` and the port is read once, as 40123.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        // A line counts by its first word and its number of words; others are dropped. A second
        // code for the same phone replaces the first.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 2 && parts[0] == QLatin1String("NILAR_SERVICE_LISTENING"))
            m_port = parts[1].toInt();
        else if (parts.size() == 3 && parts[0] == QLatin1String("NILAR_VERIFY_CODE"))
            m_codes.insert(parts[1], parts[2]);
    }
}

QString ServiceFixture::verificationCode(const QString &phone)
{
    // The service prints the code before it answers the call that made it,
    // so what is in the pipe now holds the latest one.
    readOutput(0);
    // Reached with the code usually in hand; otherwise it polls until the code comes, the time is
    // up or there is no process.
    const QDeadlineTimer deadline(codeMillis);
    while (!m_codes.contains(phone) && !deadline.hasExpired() && m_process)
        readOutput(50);
    return m_codes.value(phone);
}

ServiceFixture::Reply ServiceFixture::postJson(
    const QString &path, const QJsonObject &body, const QString &token)
{
    QNetworkAccessManager network;
    // The slash at the end of the base address matters: without it, resolving "users/signup" would
    // replace "ac" instead of adding to it.
    QNetworkRequest request(baseAddress().resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Turns a nested event loop until the reply is finished, so other events of this thread are
    // handled meanwhile.
    loop.exec();
    Reply out;
    // Without an HTTP answer the attribute is empty and turns into 0. A body that is no JSON
    // object likewise gives an empty `json`, not an error.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.json = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return out;
}

QString ServiceFixture::createUser(const QString &phone, const QString &password, const QString &name)
{
    const Reply signUp = postJson(QStringLiteral("users/signup"),
        { { QStringLiteral("name"), name }, { QStringLiteral("phoneNumber"), phone },
            { QStringLiteral("password"), password },
            { QStringLiteral("gateWay"), QStringLiteral("Direct") } });
    if (signUp.status != 200) {
        qWarning() << "ServiceFixture: sign-up failed" << signUp.status << signUp.json;
        return {};
    }
    // Must follow the sign-up, which makes the service print the code that `verificationCode()`
    // looks up here.
    const Reply verified = postJson(QStringLiteral("users/verifyCode"),
        { { QStringLiteral("phoneNumber"), phone },
            { QStringLiteral("verifyCode"), verificationCode(phone) } });
    if (verified.status != 200) {
        qWarning() << "ServiceFixture: verification failed" << verified.status << verified.json;
        return {};
    }
    return verified.json.value(QStringLiteral("token")).toString();
}
