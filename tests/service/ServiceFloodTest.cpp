// What one client may cost the service without a session: its calls are
// counted per address, new accounts more strictly, a sign-up on a taken
// phone pays from that phone's allowance, password hashing runs in a few
// places at once so other calls go on, and sign-ups left unverified go
// after a day. Each test runs its own service with the limits it needs;
// the clock is stepped through a file.
#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr qint64 minute = 60;
constexpr qint64 hour = 3600;

const QString tooManyTries = QStringLiteral("تعداد تلاش ها بیش از حد مجاز است، کمی بعد دوباره تلاش کنید");
const QString busy = QStringLiteral("سرور مشغول است، دوباره تلاش کنید");
const QString phoneTaken = QStringLiteral("این شماره همراه قبلا ثبت شده است");

const char *const settingNames[] = { "NILAR_SERVICE_CALLS_PER_ADDRESS", "NILAR_SERVICE_SIGNUPS_PER_ADDRESS",
    "NILAR_SERVICE_PASSWORD_HASHES" };

// The status and message of one raw reply.
std::pair<int, QString> statusAndMessage(const QByteArray &reply)
{
    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    if (!reply.startsWith("HTTP/1.1 ") || headEnd < 0)
        return { 0, {} };
    return {
        reply.mid(9, 3).toInt(),
        QJsonDocument::fromJson(reply.mid(headEnd + 4)).object().value(QStringLiteral("message")).toString()
    };
}

// A POST of a JSON body to the request target as it is written.
QByteArray jsonPostTo(const QByteArray &target, const QJsonObject &body)
{
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return "POST " + target
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
          "Content-Length: "
        + QByteArray::number(json.size()) + "\r\n\r\n" + json;
}

QByteArray jsonPost(const QByteArray &path, const QJsonObject &body)
{
    return jsonPostTo("/ac/" + path, body);
}

// Logins for made-up phones from other addresses (127.0.0.2 and on, one
// for each connection: an address runs one call that writes at a time),
// each sent as soon as the last is answered, so that the places to hash in
// stay taken; until stopped, or after a bounded number of calls or a minute.
class LoginFlood {
public:
    LoginFlood(int port, int connections)
    {
        for (int c = 0; c < connections; ++c) {
            m_threads.emplace_back([this, port, c] {
                const QByteArray address = "127.0.0." + QByteArray::number(2 + c);
                RawHttpClient client(port, address.constData());
                // Most tries are turned away at once: a bound of a few
                // hundred could run out before the user's tries are done.
                const QDeadlineTimer deadline(std::chrono::seconds(60));
                for (int i = 0; i < 20000 && !m_stop && !deadline.hasExpired() && client.connected(); ++i) {
                    const QString phone = QStringLiteral("0915%1%2")
                                              .arg(c, 2, 10, QLatin1Char('0'))
                                              .arg(i, 5, 10, QLatin1Char('0'));
                    if (!client.send(
                            jsonPost("users/login", { { "phoneNumber", phone }, { "password", "guess-1" } }))
                        || !client.readable(15000) || client.readReply().isEmpty())
                        return;
                }
            });
        }
    }
    ~LoginFlood()
    {
        m_stop = true;
        for (auto &thread : m_threads)
            thread.join();
    }
    LoginFlood(const LoginFlood &) = delete;
    LoginFlood &operator=(const LoginFlood &) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_threads;
};

// What a user tries while others flood the service.
enum class Try { wrongLogin, newAccount, unknownPhoneLogin };

} // namespace

Q_DECLARE_METATYPE(Try)

class ServiceFloodTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void callsWithoutASessionAreCountedPerAddress_data();
    void callsWithoutASessionAreCountedPerAddress();
    void newAccountsAreCountedPerAddress();
    void aSignUpOnATakenPhonePaysFromItsAllowance_data();
    void aSignUpOnATakenPhonePaysFromItsAllowance();
    void passwordHashingLeavesWorkersFree();
    void aCallTurnedAwayAsBusyCostsOnlyItsAddressCall_data();
    void aCallTurnedAwayAsBusyCostsOnlyItsAddressCall();
    void aLoginIsALoginHoweverItsPathIsSpelled_data();
    void aLoginIsALoginHoweverItsPathIsSpelled();
    void unverifiedSignUpsGoAfterADay_data();
    void unverifiedSignUpsGoAfterADay();

private:
    // A fresh service with these settings (the others at their defaults).
    bool start(std::initializer_list<std::pair<const char *, int>> settings);
    void advance(qint64 seconds);
    int status(const QString &path, const QJsonObject &body, QString *message = nullptr);
    int signUp(const QString &phone, const QString &password);
    int login(const QString &phone, const QString &password, QString *message = nullptr);
    int storedUsers(const QString &phone);

    QTemporaryDir m_clockDir;
    qint64 m_offset = 0;
    std::unique_ptr<ServiceFixture> m_service;
};

void ServiceFloodTest::initTestCase()
{
    QVERIFY(m_clockDir.isValid());
    qputenv("NILAR_SERVICE_CLOCK_FILE", m_clockDir.filePath(QStringLiteral("clock")).toUtf8());
    advance(0);
}

void ServiceFloodTest::cleanupTestCase()
{
    for (const char *name : settingNames)
        qunsetenv(name);
    QSqlDatabase::removeDatabase(QStringLiteral("flood-peek"));
}

bool ServiceFloodTest::start(std::initializer_list<std::pair<const char *, int>> settings)
{
    for (const char *name : settingNames)
        qunsetenv(name);
    for (const auto &[name, value] : settings)
        qputenv(name, QByteArray::number(value));
    QSqlDatabase::removeDatabase(QStringLiteral("flood-peek"));
    m_service = std::make_unique<ServiceFixture>();
    return m_service->start();
}

void ServiceFloodTest::advance(qint64 seconds)
{
    m_offset += seconds;
    QFile file(m_clockDir.filePath(QStringLiteral("clock")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(m_offset));
}

int ServiceFloodTest::status(const QString &path, const QJsonObject &body, QString *message)
{
    const auto reply = m_service->postJson(path, body);
    if (message)
        *message = reply.json.value(QStringLiteral("message")).toString();
    return reply.status;
}

int ServiceFloodTest::signUp(const QString &phone, const QString &password)
{
    return status(QStringLiteral("users/signup"),
        { { "name", "مینا" }, { "phoneNumber", phone }, { "password", password }, { "gateWay", "Direct" } });
}

int ServiceFloodTest::login(const QString &phone, const QString &password, QString *message)
{
    return status(
        QStringLiteral("users/login"), { { "phoneNumber", phone }, { "password", password } }, message);
}

int ServiceFloodTest::storedUsers(const QString &phone)
{
    QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("flood-peek"))
        ? QSqlDatabase::database(QStringLiteral("flood-peek"))
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("flood-peek"));
    db.setDatabaseName(m_service->databasePath());
    if (!db.isOpen() && !db.open())
        return -1;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM users WHERE phone = ?"));
    query.addBindValue(phone);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

void ServiceFloodTest::callsWithoutASessionAreCountedPerAddress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body"); // PHONE stands for a phone of its own per call
    QTest::addColumn<int>("answered");

    QTest::newRow("login") << "users/login"
                           << QJsonObject { { "phoneNumber", "PHONE" }, { "password", "guess-1" } } << 401;
    QTest::newRow("sign-up") << "users/signup"
                             << QJsonObject { { "name", "مینا" }, { "phoneNumber", "PHONE" },
                                    { "password", "secret1" }, { "gateWay", "Direct" } }
                             << 200;
    QTest::newRow("verification") << "users/verifyCode"
                                  << QJsonObject { { "phoneNumber", "PHONE" }, { "verifyCode", "1234" } }
                                  << 400;
    QTest::newRow("resend") << "users/resendCode" << QJsonObject { { "phoneNumber", "PHONE" } } << 200;
}

void ServiceFloodTest::callsWithoutASessionAreCountedPerAddress()
{
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(int, answered);

    // Two calls go to making the user, four are left.
    QVERIFY(start({ { "NILAR_SERVICE_CALLS_PER_ADDRESS", 6 } }));
    const QString token = m_service->createUser(
        QStringLiteral("09140000001"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!token.isEmpty());
    int phone = 0;
    const auto call = [&](QString *message = nullptr) {
        QJsonObject sent = body;
        sent.insert(QStringLiteral("phoneNumber"),
            QStringLiteral("091400001%1").arg(++phone, 2, 10, QLatin1Char('0')));
        return status(path, sent, message);
    };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(call(), answered);

    QString message;
    QCOMPARE(call(&message), 429);
    QCOMPARE(message, tooManyTries);
    // Every call without a session shares the allowance; calls with one go on.
    QCOMPARE(login(QStringLiteral("09140000001"), QStringLiteral("secret1")), 429);
    QCOMPARE(m_service->postJson(QStringLiteral("users/logout"), {}, token).status, 200);

    advance(10 * minute);
    QCOMPARE(call(), answered);
}

void ServiceFloodTest::newAccountsAreCountedPerAddress()
{
    QVERIFY(start({ { "NILAR_SERVICE_SIGNUPS_PER_ADDRESS", 3 } }));
    for (const char *phone : { "09140000201", "09140000202", "09140000203" })
        QCOMPARE(signUp(QLatin1String(phone), QStringLiteral("secret1")), 200);
    QString message;
    QCOMPARE(
        status(QStringLiteral("users/signup"),
            { { "name", "مینا" }, { "phoneNumber", "09140000204" }, { "password", "secret1" } }, &message),
        429);
    QCOMPARE(message, tooManyTries);
    QCOMPARE(storedUsers(QStringLiteral("09140000204")), 0);

    // Signing up again on a pending phone makes no new account.
    advance(2 * minute);
    QCOMPARE(signUp(QStringLiteral("09140000201"), QStringLiteral("secret1")), 200);
    advance(hour);
    QCOMPARE(signUp(QStringLiteral("09140000204"), QStringLiteral("secret1")), 200);
}

void ServiceFloodTest::aSignUpOnATakenPhonePaysFromItsAllowance_data()
{
    QTest::addColumn<bool>("verified");
    QTest::addColumn<int>("rightLogin"); // once the allowance is back
    QTest::newRow("verified") << true << 200;
    QTest::newRow("pending") << false << 403;
}

void ServiceFloodTest::aSignUpOnATakenPhonePaysFromItsAllowance()
{
    QFETCH(bool, verified);
    QFETCH(int, rightLogin);

    QVERIFY(start({}));
    const QString phone = QStringLiteral("09140000301");
    if (verified)
        QVERIFY(!m_service->createUser(phone, QStringLiteral("owner1"), QStringLiteral("مالک")).isEmpty());
    else
        QCOMPARE(signUp(phone, QStringLiteral("owner1")), 200);

    // Each try with another password is a guess at the phone's: ten of them
    // spend its login allowance, as ten wrong logins would.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(signUp(phone, QStringLiteral("guess-%1").arg(i)), 409);
    QString message;
    QCOMPARE(status(QStringLiteral("users/signup"),
                 { { "name", "مینا" }, { "phoneNumber", phone }, { "password", "owner1" } }, &message),
        429);
    QCOMPARE(message, tooManyTries);
    QCOMPARE(login(phone, QStringLiteral("owner1")), 429);

    advance(16 * minute);
    QCOMPARE(login(phone, QStringLiteral("owner1")), rightLogin);
}

// A crowd of logins at once from other addresses, each for a phone of its
// own: one hashes at a time, each address's waits its turn (told the
// service is busy only past the longest wait), and a call of a signed-in
// user is answered while the hashing goes on.
void ServiceFloodTest::passwordHashingLeavesWorkersFree()
{
    QVERIFY(start({ { "NILAR_SERVICE_PASSWORD_HASHES", 1 }, { "NILAR_SERVICE_CALLS_PER_ADDRESS", 1000 } }));
    const QString token = m_service->createUser(
        QStringLiteral("09140000401"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!token.isEmpty());
    const int port = m_service->baseAddress().port();

    std::vector<std::unique_ptr<RawHttpClient>> logins;
    for (int i = 0; i < 24; ++i) {
        const QByteArray address = "127.0.0." + QByteArray::number(2 + i);
        auto client = std::make_unique<RawHttpClient>(port, address.constData());
        QVERIFY(client->connected());
        QVERIFY(client->send(jsonPost("users/login",
            { { "phoneNumber", QStringLiteral("091400005%1").arg(i, 2, 10, QLatin1Char('0')) },
                { "password", "guess-1" } })));
        logins.push_back(std::move(client));
    }
    RawHttpClient fetch(port);
    QVERIFY(fetch.send(
        "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toUtf8() + "\r\n\r\n"));
    QVERIFY(fetch.readable(30000));
    QCOMPARE(statusAndMessage(fetch.readReply()).first, 200);
    const auto waiting = std::count_if(
        logins.cbegin(), logins.cend(), [](const auto &client) { return !client->readable(0); });
    QVERIFY2(waiting > 0, "every login was answered before the signed-in call");

    QMap<int, int> statuses;
    for (const auto &client : logins) {
        QVERIFY(client->readable(30000));
        const auto [code, message] = statusAndMessage(client->readReply());
        ++statuses[code];
        if (code == 503)
            QCOMPARE(message, busy);
    }
    QVERIFY(statuses.value(401) > 0);
    QCOMPARE(statuses.value(401) + statuses.value(503), 24);
}

void ServiceFloodTest::aCallTurnedAwayAsBusyCostsOnlyItsAddressCall_data()
{
    QTest::addColumn<Try>("tried");
    QTest::addColumn<int>("allowance"); // of what the try spends (set where it is the address's)
    QTest::addColumn<bool>("busyCounts"); // a try turned away as busy counts against it
    QTest::newRow("wrong login") << Try::wrongLogin << 10 << false; // failed logins per phone
    QTest::newRow("new account") << Try::newAccount << 20 << false; // sign-ups per address
    QTest::newRow("login of an unknown phone") << Try::unknownPhoneLogin << 20 << true; // calls per address
}

// While other addresses keep the one place to hash in taken, the user sends
// its tries two at a time: its address has one place to wait, so one of
// them may be turned away as busy. Such a try spends nothing of the phone's
// login allowance or the address's new accounts, but is one of the
// address's calls without a session, as the call would have been; once the
// flood is over exactly what is left of each is still there.
void ServiceFloodTest::aCallTurnedAwayAsBusyCostsOnlyItsAddressCall()
{
    QFETCH(Try, tried);
    QFETCH(int, allowance);
    QFETCH(bool, busyCounts);
    QVERIFY(start({ { "NILAR_SERVICE_PASSWORD_HASHES", 1 },
        { "NILAR_SERVICE_CALLS_PER_ADDRESS", tried == Try::unknownPhoneLogin ? allowance : 100000 },
        { "NILAR_SERVICE_SIGNUPS_PER_ADDRESS", tried == Try::newAccount ? allowance : 30 } }));
    const QString phone = QStringLiteral("09140000801");
    QVERIFY(!m_service->createUser(phone, QStringLiteral("owner1"), QStringLiteral("مالک")).isEmpty());
    int newPhone = 0;
    const auto nextPhone
        = [&] { return QStringLiteral("091400009%1").arg(++newPhone, 2, 10, QLatin1Char('0')); };
    const int spending = tried == Try::newAccount ? 200 : 401;
    const auto nextTry = [&]() -> std::pair<QByteArray, QJsonObject> {
        switch (tried) {
        case Try::wrongLogin:
            return { "users/login", { { "phoneNumber", phone }, { "password", "guess-1" } } };
        case Try::unknownPhoneLogin:
            return { "users/login", { { "phoneNumber", nextPhone() }, { "password", "guess-1" } } };
        case Try::newAccount:
            break;
        }
        return { "users/signup",
            { { "name", "مینا" }, { "phoneNumber", nextPhone() }, { "password", "secret1" } } };
    };
    const auto tryOnce = [&](QString *message = nullptr) {
        const auto [path, body] = nextTry();
        return status(QString::fromUtf8(path), body, message);
    };

    // The owner's own account: one sign-up, and its sign-up and
    // verification as calls without a session.
    int spent = tried == Try::newAccount ? 1 : tried == Try::unknownPhoneLogin ? 2 : 0;
    int turnedAway = 0;
    {
        LoginFlood flood(m_service->baseAddress().port(), 6);
        for (int i = 0; i < 50 && turnedAway < 3 && spent < allowance - 2; ++i) {
            std::vector<std::unique_ptr<RawHttpClient>> pair;
            for (int t = 0; t < 2; ++t) {
                const auto [path, body] = nextTry();
                pair.push_back(std::make_unique<RawHttpClient>(m_service->baseAddress().port()));
                QVERIFY(pair.back()->send(jsonPost(path, body)));
            }
            for (const auto &client : pair) {
                QVERIFY(client->readable(30000));
                const auto [code, message] = statusAndMessage(client->readReply());
                if (code == 503) {
                    QCOMPARE(message, busy);
                    ++turnedAway;
                    if (busyCounts)
                        ++spent;
                } else {
                    QCOMPARE(code, spending);
                    ++spent;
                }
            }
        }
    }
    QVERIFY2(turnedAway >= 3, "no try was turned away");
    for (int i = spent; i < allowance; ++i)
        QCOMPARE(tryOnce(), spending);
    QString message;
    QCOMPARE(tryOnce(&message), 429);
    QCOMPARE(message, tooManyTries);
}

void ServiceFloodTest::aLoginIsALoginHoweverItsPathIsSpelled_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("signUp"); // or a login
    QTest::newRow("login") << QByteArray("/ac/users/login") << false;
    QTest::newRow("escaped letter") << QByteArray("/ac/users/%6Cogin") << false;
    QTest::newRow("escaped slash") << QByteArray("/ac/users%2Flogin") << false;
    QTest::newRow("escaped first part") << QByteArray("/ac/%75sers/login") << false;
    QTest::newRow("escaped as a code point") << QByteArray("/ac/users/%u006Cogin") << false;
    QTest::newRow("empty query") << QByteArray("/ac/users/login?") << false;
    QTest::newRow("path after an empty part") << QByteArray("?/ac/users/login") << false;
    QTest::newRow("escaped sign-up") << QByteArray("/ac/users/sign%75p") << true;
}

// Whichever way its path is spelled, a login or sign-up is served as one,
// in its place to hash in: the right password signs in, and a new phone is
// signed up.
void ServiceFloodTest::aLoginIsALoginHoweverItsPathIsSpelled()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, signUp);
    QVERIFY(start({}));
    const QString phone = QStringLiteral("09140000701");
    QVERIFY(!m_service->createUser(phone, QStringLiteral("owner1"), QStringLiteral("مالک")).isEmpty());
    const QJsonObject body = signUp
        ? QJsonObject { { "name", "مینا" }, { "phoneNumber", "09140000702" }, { "password", "secret1" } }
        : QJsonObject { { "phoneNumber", phone }, { "password", "owner1" } };
    RawHttpClient client(m_service->baseAddress().port());
    QVERIFY(client.send(jsonPostTo(target, body)));
    QVERIFY(client.readable(30000));
    const QByteArray reply = client.readReply();
    QCOMPARE(statusAndMessage(reply).first, 200);
    if (!signUp) {
        const QJsonObject signedIn
            = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).object();
        QVERIFY(!signedIn.value(QStringLiteral("token")).toString().isEmpty());
    }
}

void ServiceFloodTest::unverifiedSignUpsGoAfterADay_data()
{
    QTest::addColumn<bool>("restart"); // or another sign-up
    QTest::newRow("at a sign-up") << false;
    QTest::newRow("at start") << true;
}

void ServiceFloodTest::unverifiedSignUpsGoAfterADay()
{
    QFETCH(bool, restart);
    QVERIFY(start({}));
    const QString pending = QStringLiteral("09140000601");
    const QString confirmed = QStringLiteral("09140000602");
    QCOMPARE(signUp(pending, QStringLiteral("secret1")), 200);
    QVERIFY(!m_service->createUser(confirmed, QStringLiteral("secret1"), QStringLiteral("مینا")).isEmpty());
    int others = 0;
    const auto purgeChance = [&] {
        if (restart)
            return m_service->restart();
        return signUp(QStringLiteral("0914000070%1").arg(++others), QStringLiteral("secret1")) == 200;
    };

    advance(23 * hour);
    QVERIFY(purgeChance());
    QCOMPARE(storedUsers(pending), 1);
    advance(2 * hour);
    QVERIFY(purgeChance());
    QCOMPARE(storedUsers(pending), 0);
    QCOMPARE(storedUsers(confirmed), 1);
    QCOMPARE(login(confirmed, QStringLiteral("secret1")), 200);
}

QTEST_GUILESS_MAIN(ServiceFloodTest)
#include "ServiceFloodTest.moc"
