// Sign-up, verification, login and sessions as an attacker would try them:
// guessing codes across resends, flooding a phone with codes, guessing
// passwords, taking over a pending sign-up, telling registered phones apart,
// and tokens that never end. The service's clock is stepped through a file,
// so no test waits out a cool-down.
#include "ServiceFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <httplib.h>

namespace {

// Spans of service time in seconds, the unit advance() takes. They are qint64 so that a product
// such as 2 * minute (120) has the exact type of a qint64 test column.
constexpr qint64 minute = 60;
constexpr qint64 hour = 3600;
constexpr qint64 day = 24 * hour;

// Replies are compared with these texts in full, so a change of wording in the service has to be
// made here too.
const QString tooManyTries = QStringLiteral("تعداد تلاش ها بیش از حد مجاز است، کمی بعد دوباره تلاش کنید");
const QString codeTooSoon = QStringLiteral("کد تایید به تازگی ارسال شده، کمی بعد دوباره درخواست کنید");
const QString codeSent = QStringLiteral("کد با موفقیت ارسال شد");
const QString wrongLogin = QStringLiteral("شماره همراه یا رمزعبور اشتباه است");
const QString phoneTaken = QStringLiteral("این شماره همراه قبلا ثبت شده است");

// What the tests look at in an answer. A status of 0 means that no HTTP response came, which
// matches none of the expected codes. The body is re-serialized JSON when it comes from post() and
// the raw response text when it comes from fetchUser().
struct Reply {
    int status = 0;
    QString message;
    std::string body;
};

} // namespace

// Drives one running service through its sign-up, code, login and token calls and checks status,
// message and sometimes the whole body. Time is shared: advance() moves the service's clock
// forward for good, so each test starts at whatever time the one before left. Limits are counted
// per phone, which is why the tests and their data rows use phone numbers of their own; a new case
// needs an unused one. Small helpers wrap the HTTP calls, and storedTokens() looks past them into
// the service's database.
class ServiceSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void codeGuessesAreLimitedAcrossResends();
    void codesAreSentWithACoolDown();
    void loginFailuresAreLimitedPerPhone_data();
    void loginFailuresAreLimitedPerPhone();
    void secondSignUpKeepsThePendingDetails_data();
    void secondSignUpKeepsThePendingDetails();
    void resendTellsNoPhoneApart_data();
    void resendTellsNoPhoneApart();
    void unknownPhoneCostsWhatAWrongPasswordCosts();
    void sessionsEndAfterLongDisuse();
    void aUserKeepsALimitedNumberOfSessions();
    void authorizationIsReadStrictly_data();
    void authorizationIsReadStrictly();

private:
    Reply post(const QString &path, const QJsonObject &body);
    Reply fetchUser(const httplib::Headers &headers);
    Reply fetchUser(const QString &token);
    Reply login(const QString &phone, const QString &password);
    Reply signUp(const QString &phone, const QString &password, const QString &name);
    Reply verify(const QString &phone, const QString &code);
    void advance(qint64 seconds);
    int storedTokens();

    QTemporaryDir m_clockDir;
    // Total seconds stepped so far, over all tests; it only grows.
    qint64 m_offset = 0;
    // Token shared by the rows of authorizationIsReadStrictly, empty until the first of them runs.
    QString m_strictToken;
    // Declared after m_clockDir, so it is destroyed first and the clock file outlives the service
    // object.
    ServiceFixture m_service;
};

void ServiceSessionTest::initTestCase()
{
    QVERIFY(m_clockDir.isValid());
    const QString clock = m_clockDir.filePath(QStringLiteral("clock"));
    // The variable and the file it names are both set up before start(), so the service finds its
    // clock from the beginning.
    qputenv("NILAR_SERVICE_CLOCK_FILE", clock.toUtf8());
    advance(0);
    QVERIFY(m_service.start());
}

void ServiceSessionTest::advance(qint64 seconds)
{
    // The file holds the running total, not the step: advance(120) followed by advance(3600)
    // leaves 3720 in it.
    m_offset += seconds;
    QFile file(m_clockDir.filePath(QStringLiteral("clock")));
    // Truncating keeps digits of an earlier value from trailing behind the new one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile closes on return, which flushes the number, so a request sent after advance()
    // meets the new time.
    file.write(QByteArray::number(m_offset));
}

Reply ServiceSessionTest::post(const QString &path, const QJsonObject &body)
{
    const auto reply = m_service.postJson(path, body);
    // A reply without a message gives an empty string here. Writing the parsed object out again
    // makes bodies comparable as text, whatever spacing or member order the service used.
    return { reply.status, reply.json.value(QStringLiteral("message")).toString(),
        QJsonDocument(reply.json).toJson().toStdString() };
}

// Takes whole headers so that a test can send a malformed Authorization header, or two of them;
// the overload below sends the well-formed one.
Reply ServiceSessionTest::fetchUser(const httplib::Headers &headers)
{
    httplib::Client client("127.0.0.1", m_service.baseAddress().port());
    const auto reply = client.Get("/ac/users", headers);
    // The result is false when the request itself failed, and reading a response from it would
    // then be invalid.
    if (!reply)
        return {};
    return { reply->status,
        QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object().value("message").toString(),
        reply->body };
}

Reply ServiceSessionTest::fetchUser(const QString &token)
{
    return fetchUser(httplib::Headers { { "Authorization", "Bearer " + token.toStdString() } });
}

Reply ServiceSessionTest::login(const QString &phone, const QString &password)
{
    return post(QStringLiteral("users/login"), { { "phoneNumber", phone }, { "password", password } });
}

Reply ServiceSessionTest::signUp(const QString &phone, const QString &password, const QString &name)
{
    return post(QStringLiteral("users/signup"),
        { { "name", name }, { "phoneNumber", phone }, { "password", password }, { "gateWay", "Direct" } });
}

Reply ServiceSessionTest::verify(const QString &phone, const QString &code)
{
    return post(QStringLiteral("users/verifyCode"), { { "phoneNumber", phone }, { "verifyCode", code } });
}

int ServiceSessionTest::storedTokens()
{
    // Stays -1 if the database cannot be opened or queried, which keeps a failed look apart from
    // an empty table.
    int count = -1;
    {
        // The inner block ends the life of the query and the connection handle before
        // removeDatabase(), which must not be called while either is still in use. The connection
        // has its own name, so it leaves the default one alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(m_service.databasePath());
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM tokens"), db);
            if (query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return count;
}

// A code that is not the one sent.
static QString otherCode(const QString &code, int n)
{
    // Counts up from n and skips the real code. With code 0003, n = 2 gives 0002 and n = 3 gives
    // 0004. The value is padded to four digits and wraps after 9999.
    for (int candidate = n;; ++candidate) {
        const QString text = QStringLiteral("%1").arg(candidate % 10000, 4, 10, QLatin1Char('0'));
        if (text != code)
            return text;
    }
}

void ServiceSessionTest::codeGuessesAreLimitedAcrossResends()
{
    const QString phone = QStringLiteral("09130000001");
    QCOMPARE(signUp(phone, QStringLiteral("secret1"), QStringLiteral("مینا")).status, 200);
    // Runs on through both rounds, so the second starts at 5 rather than repeating the first
    // guesses.
    int guess = 0;
    // Two rounds of five wrong codes, a fresh code after each: ten in all.
    for (int round = 0; round < 2; ++round) {
        // Read anew each round, because the resend at the end of the last one may have changed it.
        const QString code = m_service.verificationCode(phone);
        for (int i = 0; i < 5; ++i) {
            const Reply wrong = verify(phone, otherCode(code, guess++));
            QCOMPARE(wrong.status, 400);
        }
        // Two minutes clear the one-minute cool-down between codes, so the resend is accepted and
        // the test can show that a fresh code brings no fresh tries.
        advance(2 * minute);
        const Reply resent = post(QStringLiteral("users/resendCode"), { { "phoneNumber", phone } });
        QCOMPARE(resent.status, 200);
    }
    // The phone's tries are spent: even the right code waits.
    const Reply refused = verify(phone, m_service.verificationCode(phone));
    QCOMPARE(refused.status, 429);
    QCOMPARE(refused.message, tooManyTries);
    // No code is requested in between, so what lifts the refusal is the passing of time alone.
    advance(hour);
    QCOMPARE(verify(phone, m_service.verificationCode(phone)).status, 200);
}

void ServiceSessionTest::codesAreSentWithACoolDown()
{
    const QString phone = QStringLiteral("09130000002");
    const auto resend = [&] {
        return post(QStringLiteral("users/resendCode"), { { "phoneNumber", phone } });
    };
    QCOMPARE(signUp(phone, QStringLiteral("secret1"), QStringLiteral("مینا")).status, 200);
    const QString first = m_service.verificationCode(phone);

    // The sign-up has just sent a code and the clock has not moved, so this falls inside the
    // cool-down.
    Reply soon = resend();
    QCOMPARE(soon.status, 429);
    QCOMPARE(soon.message, codeTooSoon);
    // A refused resend leaves the code sent before in force.
    QCOMPARE(m_service.verificationCode(phone), first);

    // Four more codes an hour after the sign-up's, one a minute at most.
    for (int i = 0; i < 4; ++i) {
        advance(minute);
        QCOMPARE(resend().status, 200);
    }
    // With the sign-up at second 0, the resends fell at 60, 120, 180 and 240. At 840 the
    // one-minute gap is long past, so a refusal here can only come from the limit of five codes an
    // hour.
    advance(10 * minute);
    soon = resend();
    QCOMPARE(soon.status, 429);
    QCOMPARE(soon.message, codeTooSoon);

    // Now at second 4440, even the last code, sent at 240, is more than an hour old.
    advance(hour);
    const Reply later = resend();
    QCOMPARE(later.status, 200);
    QCOMPARE(later.message, codeSent);
    // Only the newest code verifies.
    const QString newest = m_service.verificationCode(phone);
    // Two codes can be equal by chance; the old one would then rightly verify, so the check is
    // left out.
    if (newest != first)
        QCOMPARE(verify(phone, first).status, 400);
    QCOMPARE(verify(phone, newest).status, 200);
}

void ServiceSessionTest::loginFailuresAreLimitedPerPhone_data()
{
    QTest::addColumn<QString>("phone");
    // Whether the test creates the account first. The expected refusals are the same for both
    // rows, and only the final right password tells them apart.
    QTest::addColumn<bool>("registered");
    QTest::newRow("registered phone") << "09130000003" << true;
    QTest::newRow("unknown phone") << "09130000004" << false;
}

void ServiceSessionTest::loginFailuresAreLimitedPerPhone()
{
    QFETCH(QString, phone);
    QFETCH(bool, registered);
    const QString password = QStringLiteral("secret1");
    if (registered)
        QVERIFY(!m_service.createUser(phone, password, QStringLiteral("رضا")).isEmpty());

    for (int i = 0; i < 10; ++i) {
        const Reply wrong = login(phone, QStringLiteral("guess-%1").arg(i));
        // Ten failures in a row are still answered as plain wrong logins, with one message whether
        // or not the phone is registered.
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.message, wrongLogin);
    }
    // The eleventh try within the quarter hour is refused, right or wrong,
    // alike for both phones.
    const Reply refused = login(phone, password);
    QCOMPARE(refused.status, 429);
    QCOMPARE(refused.message, tooManyTries);
    QCOMPARE(login(QStringLiteral("09130000099"), password).status, 401); // other phones go on

    // Sixteen minutes take all ten failures out of the quarter hour. The same password then works
    // for the registered phone, while the unknown one is back to an ordinary 401.
    advance(16 * minute);
    QCOMPARE(login(phone, password).status, registered ? 200 : 401);
    if (registered) {
        // A right password clears the count.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(login(phone, QStringLiteral("guess")).status, 401);
    }
}

void ServiceSessionTest::secondSignUpKeepsThePendingDetails_data()
{
    QTest::addColumn<QString>("phone");
    // Two minutes get past the code cool-down, so a refusal in the first row is about the pending
    // details and not about sending too soon.
    QTest::addColumn<qint64>("wait"); // between the two sign-ups
    QTest::addColumn<QString>("secondPassword");
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<QString>("workingPassword"); // after the owner verifies
    QTest::addColumn<QString>("name");

    // Soon after the first sign-up, a different password is refused and the first password and
    // name stay.
    QTest::newRow("another password") << "09130000011" << 2 * minute << "attacker9" << 409 << "owner1"
                                      << "مالک";
    // Repeating the password is accepted, yet the name stays the first one even though the second
    // sign-up sends another.
    QTest::newRow("the same password") << "09130000012" << 2 * minute << "owner1" << 200 << "owner1"
                                       << "مالک";
    // After a day the pending sign-up no longer holds the phone, so the new password and name
    // replace the old.
    QTest::newRow("another password a day later") << "09130000013" << day << "second9" << 200 << "second9"
                                                  << "دومی";
}

void ServiceSessionTest::secondSignUpKeepsThePendingDetails()
{
    QFETCH(QString, phone);
    QFETCH(qint64, wait);
    QFETCH(QString, secondPassword);
    QFETCH(int, secondStatus);
    QFETCH(QString, workingPassword);
    QFETCH(QString, name);

    QCOMPARE(signUp(phone, QStringLiteral("owner1"), QStringLiteral("مالک")).status, 200);
    advance(wait);
    const Reply second = signUp(phone, secondPassword, QStringLiteral("دومی"));
    QCOMPARE(second.status, secondStatus);
    if (secondStatus != 200)
        QCOMPARE(second.message, phoneTaken);

    // The phone's owner types the latest code.
    const Reply verified = verify(phone, m_service.verificationCode(phone));
    QCOMPARE(verified.status, 200);
    // The name in the verification reply shows which of the two sign-ups became the account.
    QCOMPARE(
        QJsonDocument::fromJson(QByteArray::fromStdString(verified.body)).object().value("name").toString(),
        name);
    // Tries both passwords, so that the losing one is seen to fail as well. In the row with equal
    // passwords both passes expect 200.
    for (const QString &password : { QStringLiteral("owner1"), secondPassword })
        QCOMPARE(login(phone, password).status, password == workingPassword ? 200 : 401);
}

void ServiceSessionTest::resendTellsNoPhoneApart_data()
{
    QTest::addColumn<QString>("phone");
    // Selects the setup in the test: a sign-up left unverified, a finished account, or nothing at
    // all for the unknown phone.
    QTest::addColumn<QString>("state");
    QTest::newRow("unknown") << "09130000021"
                             << "unknown";
    QTest::newRow("pending") << "09130000022"
                             << "pending";
    QTest::newRow("confirmed") << "09130000023"
                               << "confirmed";
}

void ServiceSessionTest::resendTellsNoPhoneApart()
{
    QFETCH(QString, phone);
    QFETCH(QString, state);
    if (state == QLatin1String("pending"))
        QCOMPARE(signUp(phone, QStringLiteral("secret1"), QStringLiteral("نگار")).status, 200);
    if (state == QLatin1String("confirmed"))
        QVERIFY(!m_service.createUser(phone, QStringLiteral("secret1"), QStringLiteral("نگار")).isEmpty());
    // Lets the cool-down of the code sent at sign-up run out. Without it the pending phone could
    // be refused where the unknown one is not.
    advance(2 * minute);

    const Reply first = post(QStringLiteral("users/resendCode"), { { "phoneNumber", phone } });
    QCOMPARE(first.status, 200);
    // Compares the whole body, so an extra member in the reply for one kind of phone would fail
    // too, not just a different message.
    QCOMPARE(first.body, QJsonDocument(QJsonObject { { "message", codeSent } }).toJson().toStdString());
    // The cool-down holds for every phone alike.
    const Reply second = post(QStringLiteral("users/resendCode"), { { "phoneNumber", phone } });
    QCOMPARE(second.status, 429);
    QCOMPARE(second.message, codeTooSoon);
}

void ServiceSessionTest::unknownPhoneCostsWhatAWrongPasswordCosts()
{
    const QString known = QStringLiteral("09130000031");
    QVERIFY(!m_service.createUser(known, QStringLiteral("secret1"), QStringLiteral("سارا")).isEmpty());
    // The quickest of a few tries of each, taken in turn so that a burst of
    // load on a busy machine slows both alike and does not decide. The fault
    // made the unknown phone three times as slow; a factor of two leaves room
    // for a loaded machine without letting it through.
    const auto timed = [&](const QString &phone, std::string *body) {
        // Measures the full round trip of one failing login and hands the body back through the
        // pointer, since the return value is the time.
        QElapsedTimer timer;
        timer.start();
        const Reply reply = login(phone, QStringLiteral("wrong-1"));
        *body = reply.body;
        return timer.elapsed();
    };
    std::string unknownBody;
    std::string knownBody;
    // Starting at the largest value lets the first measurement replace it.
    qint64 unknown = std::numeric_limits<qint64>::max();
    qint64 wrong = std::numeric_limits<qint64>::max();
    // Seven failures per phone stay below the ten that bring a 429, so each try gets a real
    // password answer and not an early refusal.
    for (int i = 0; i < 7; ++i) {
        unknown = std::min(unknown, timed(QStringLiteral("09130000032"), &unknownBody));
        wrong = std::min(wrong, timed(known, &knownBody));
    }
    QCOMPARE(unknownBody, knownBody);
    // The bound holds both ways. 30 ms against 50 ms passes, since 30 < 100 and 50 < 60; 30 ms
    // against 70 ms fails, since 70 is not below 60.
    QVERIFY2(unknown < wrong * 2 && wrong < unknown * 2,
        qPrintable(QStringLiteral("unknown phone %1 ms, wrong password %2 ms").arg(unknown).arg(wrong)));
}

void ServiceSessionTest::sessionsEndAfterLongDisuse()
{
    const QString token = m_service.createUser(
        QStringLiteral("09130000041"), QStringLiteral("secret1"), QStringLiteral("آرش"));
    QVERIFY(!token.isEmpty());
    // Each use keeps the session for another ninety days.
    for (int i = 0; i < 3; ++i) {
        // The uses fall on days 80, 160 and 240. A life of ninety days counted from sign-in would
        // already fail at the second, so this shows that use extends it.
        advance(80 * day);
        QCOMPARE(fetchUser(token).status, 200);
    }
    // One day beyond the ninety since the last use.
    advance(91 * day);
    const Reply ended = fetchUser(token);
    QCOMPARE(ended.status, 401);
    QCOMPARE(ended.message, QStringLiteral("نشست شما معتبر نیست، دوباره وارد حساب کاربری شوید"));

    // The next sign-in drops every ended session from the store.
    QVERIFY(storedTokens() > 0);
    const Reply again = login(QStringLiteral("09130000041"), QStringLiteral("secret1"));
    QCOMPARE(again.status, 200);
    // Only the new token is left. Those of earlier tests are gone as well, because the clock has
    // moved 331 days in this test without their being used.
    QCOMPARE(storedTokens(), 1);
}

void ServiceSessionTest::aUserKeepsALimitedNumberOfSessions()
{
    const QString phone = QStringLiteral("09130000051");
    const QString first = m_service.createUser(phone, QStringLiteral("secret1"), QStringLiteral("آرش"));
    QVERIFY(!first.isEmpty());
    QString last;
    // With the token from createUser this makes 21 sessions, so the test holds for any cap up to
    // 20. The clock stands still throughout, which means the first token cannot have ended through
    // disuse.
    for (int i = 0; i < 20; ++i) {
        const Reply reply = login(phone, QStringLiteral("secret1"));
        QCOMPARE(reply.status, 200);
        last = QJsonDocument::fromJson(QByteArray::fromStdString(reply.body))
                   .object()
                   .value("token")
                   .toString();
    }
    QCOMPARE(fetchUser(first).status, 401);
    // The newest session must survive; otherwise a cap that dropped the wrong end would pass
    // unnoticed.
    QCOMPARE(fetchUser(last).status, 200);
}

void ServiceSessionTest::authorizationIsReadStrictly_data()
{
    QTest::addColumn<QString>("shape"); // TOKEN stands for the token
    QTest::addColumn<int>("status");
    // The one accepted shape. It shows that the token itself is good, so the 401s of the other
    // rows come from the way the header is written.
    QTest::newRow("as the app sends it") << "Bearer TOKEN" << 200;
    QTest::newRow("two spaces") << "Bearer  TOKEN" << 401;
    QTest::newRow("a tab") << "Bearer\tTOKEN" << 401;
    QTest::newRow("no space") << "BearerTOKEN" << 401;
    QTest::newRow("lower case") << "bearer TOKEN" << 401;
    QTest::newRow("upper case") << "BEARER TOKEN" << 401;
    QTest::newRow("a space inside") << "Bearer TOKEN x" << 401;
    QTest::newRow("a list") << "Bearer TOKEN, Bearer TOKEN" << 401;
    QTest::newRow("another scheme") << "Basic TOKEN" << 401;
    // The line break separates two headers rather than being sent; even two identical, well-formed
    // ones are refused.
    QTest::newRow("twice") << "Bearer TOKEN\nBearer TOKEN" << 401;
}

void ServiceSessionTest::authorizationIsReadStrictly()
{
    QFETCH(QString, shape);
    QFETCH(int, status);
    // The account is created once, by whichever row runs first, and its token is kept for the
    // rest; creating it per row would sign up the same phone again.
    if (m_strictToken.isEmpty())
        m_strictToken = m_service.createUser(
            QStringLiteral("09130000061"), QStringLiteral("secret1"), QStringLiteral("آرش"));
    const QString token = m_strictToken;
    QVERIFY(!token.isEmpty());
    httplib::Headers headers;
    // Headers is a multimap, so emplace keeps both values when the shape has two lines. The
    // QString copy is needed because replace() changes the string in place, and it fills in every
    // TOKEN, as the list row requires.
    for (const QString &value : shape.split(QLatin1Char('\n')))
        headers.emplace("Authorization", QString(value).replace(QLatin1String("TOKEN"), token).toStdString());
    QCOMPARE(fetchUser(headers).status, status);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ServiceSessionTest)
#include "ServiceSessionTest.moc"
