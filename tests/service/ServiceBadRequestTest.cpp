// Malformed, mistyped, incomplete, oversize and unauthorised requests get a
// 4xx with a Persian {"message"} and leave the stored data as it was.
#include "ServiceFixture.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <httplib.h>

namespace {

enum class Body { None, Raw, Form };

QString message(const std::string &body)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .object()
        .value(QStringLiteral("message"))
        .toString();
}

} // namespace

Q_DECLARE_METATYPE(Body)

class ServiceBadRequestTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWithMessage_data();
    void refusedWithMessage();

private:
    [[nodiscard]] std::string snapshot();
    [[nodiscard]] int storedFiles() const;

    ServiceFixture m_service;
    QString m_token;
    QString m_book;
    QString m_party;
};

void ServiceBadRequestTest::initTestCase()
{
    QVERIFY(m_service.start());
    m_token = m_service.createUser(
        QStringLiteral("09120000021"), QStringLiteral("secret1"), QStringLiteral("کاربر"));
    QVERIFY(!m_token.isEmpty());
    const auto book = m_service.postJson(QStringLiteral("book"),
        { { "name", "دفتر" }, { "description", "" }, { "currency", "ریال" } }, m_token);
    m_book = book.json.value("id").toString();
    m_party = m_service
                  .postJson(QStringLiteral("accountParty"),
                      { { "name", "حسن" }, { "bookId", m_book }, { "phoneNumber", "" } }, m_token)
                  .json.value("id")
                  .toString();
    QVERIFY(!m_party.isEmpty());
}

// The whole of the user's data as the service returns it.
std::string ServiceBadRequestTest::snapshot()
{
    httplib::Client client("127.0.0.1", m_service.baseAddress().port());
    const auto reply = client.Get("/ac/users", { { "Authorization", "Bearer " + m_token.toStdString() } });
    return reply ? reply->body : std::string();
}

int ServiceBadRequestTest::storedFiles() const
{
    int count = 0;
    QDirIterator files(m_service.dataDirectory(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

void ServiceBadRequestTest::refusedWithMessage_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Body>("kind");
    QTest::addColumn<QByteArray>("body"); // raw text, or "key=value" lines of a form
    QTest::addColumn<QString>("token"); // "valid", "none" or a literal token
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QString entryForm = QStringLiteral("description=\nioType=in\naccountParty=PARTY\ncost=100\n"
                                             "date=2024-01-01T10:00:00.000\nbook=BOOK\n");
    const QByteArray oversize
        = "{\"name\":\"" + QByteArray(11 * 1024 * 1024, 'x') + "\",\"currency\":\"ریال\"}";
    const QString badSession = QStringLiteral("نشست شما معتبر نیست، دوباره وارد حساب کاربری شوید");

    QTest::newRow("no token") << "GET"
                              << "users" << Body::None << QByteArray() << "none" << 401 << badSession;
    QTest::newRow("unknown token") << "GET"
                                   << "users" << Body::None << QByteArray() << "Zm9vYmFy" << 401
                                   << badSession;
    QTest::newRow("no token on a write")
        << "POST"
        << "book" << Body::Raw << QByteArray(R"({"name":"x","currency":"ریال"})") << "none" << 401
        << badSession;
    QTest::newRow("malformed json") << "POST"
                                    << "book" << Body::Raw << QByteArray(R"({"name": )") << "valid" << 400
                                    << "محتوای درخواست معتبر نیست";
    QTest::newRow("json array") << "POST"
                                << "book" << Body::Raw << QByteArray("[]") << "valid" << 400
                                << "محتوای درخواست معتبر نیست";
    QTest::newRow("missing key") << "POST"
                                 << "book" << Body::Raw << QByteArray(R"({"currency":"ریال"})") << "valid"
                                 << 400 << "مقدار «name» ارسال نشده است";
    QTest::newRow("wrong kind") << "POST"
                                << "book" << Body::Raw << QByteArray(R"({"name":5,"currency":"ریال"})")
                                << "valid" << 400 << "مقدار «name» معتبر نیست";
    QTest::newRow("blank book name") << "POST"
                                     << "book" << Body::Raw
                                     << QByteArray(R"({"name":"  ","currency":"ریال"})") << "valid" << 400
                                     << "نام دفتر را وارد کنید";
    QTest::newRow("unknown currency")
        << "POST"
        << "book" << Body::Raw << QByteArray(R"({"name":"y","currency":"دلار"})") << "valid" << 400
        << "مقدار «currency» معتبر نیست";
    QTest::newRow("duplicate book") << "POST"
                                    << "book" << Body::Raw
                                    << QByteArray(R"({"name":"دفتر","currency":"ریال"})") << "valid" << 409
                                    << "دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید";
    QTest::newRow("no id") << "PATCH"
                           << "book" << Body::Raw << QByteArray(R"({"name":"z","currency":"ریال"})")
                           << "valid" << 400 << "شناسه ارسال نشده است";
    QTest::newRow("entry as json") << "POST"
                                   << "book/transaction" << Body::Raw << QByteArray(R"({"cost":1})")
                                   << "valid" << 400 << "محتوای درخواست معتبر نیست";
    QTest::newRow("fractional cost") << "POST"
                                     << "book/transaction" << Body::Form
                                     << QString(entryForm).replace("cost=100", "cost=12.5").toUtf8()
                                     << "valid" << 400 << "مقدار «cost» معتبر نیست";
    QTest::newRow("zero cost") << "POST"
                               << "book/transaction" << Body::Form
                               << QString(entryForm).replace("cost=100", "cost=0").toUtf8() << "valid" << 400
                               << "مبلغ معتبر نیست";
    QTest::newRow("unknown direction")
        << "POST"
        << "book/transaction" << Body::Form << QString(entryForm).replace("ioType=in", "ioType=IN").toUtf8()
        << "valid" << 400 << "مقدار «ioType» معتبر نیست";
    QTest::newRow("not a date")
        << "POST"
        << "book/transaction" << Body::Form
        << QString(entryForm).replace("date=2024-01-01T10:00:00.000", "date=دیروز").toUtf8() << "valid" << 400
        << "مقدار «date» معتبر نیست";
    QTest::newRow("malformed lines") << "POST"
                                     << "book/transaction" << Body::Form
                                     << (entryForm + QStringLiteral("commodities=[{\"id\":1}]\n")).toUtf8()
                                     << "valid" << 400 << "مقدار «commodities» معتبر نیست";
    QTest::newRow("bad sms flag") << "POST"
                                  << "book/transaction" << Body::Form
                                  << (entryForm + QStringLiteral("sendNotificationSms=yes\n")).toUtf8()
                                  << "valid" << 400 << "مقدار «sendNotificationSms» معتبر نیست";
    QTest::newRow("photo with an unknown party")
        << "POST"
        << "book/transaction" << Body::Form
        << (QString(entryForm).replace("accountParty=PARTY", "accountParty=0123456789abcdef01234567")
               + QStringLiteral("image=@photo\n"))
               .toUtf8()
        << "valid" << 404 << "طرف حساب پیدا نشد";
    QTest::newRow("quantity as text") << "POST"
                                      << "warehouse/io" << Body::Raw
                                      << QByteArray(R"({"amount":"2","price":5,"type":"in","commodity":"c"})")
                                      << "valid" << 400 << "مقدار «amount» معتبر نیست";
    QTest::newRow("fractional balance")
        << "POST"
        << "bank" << Body::Raw << QByteArray(R"({"name":"ملت","description":"","balance":1.5})") << "valid"
        << 400 << "مقدار «balance» معتبر نیست";
    QTest::newRow("short phone") << "POST"
                                 << "users/signup" << Body::Raw
                                 << QByteArray(
                                        R"({"name":"a","phoneNumber":"0912000000","password":"secret1"})")
                                 << "none" << 400 << "یک شماره همراه معتبر وارد کنید";
    QTest::newRow("short password") << "POST"
                                    << "users/signup" << Body::Raw
                                    << QByteArray(
                                           R"({"name":"a","phoneNumber":"09120000099","password":"12345"})")
                                    << "none" << 400 << "طول رمزعبور حداقل باید ۶ کاراکتر باشد";
    QTest::newRow("unknown path") << "GET"
                                  << "nothing/here" << Body::None << QByteArray() << "valid" << 404
                                  << "آدرس درخواست شده وجود ندارد";
    QTest::newRow("unknown verb on a known path")
        << "PUT"
        << "book" << Body::Raw << QByteArray("{}") << "valid" << 404 << "آدرس درخواست شده وجود ندارد";
    QTest::newRow("oversize body") << "POST"
                                   << "book" << Body::Raw << oversize << "valid" << 413
                                   << "حجم درخواست بیش از حد مجاز است";
}

void ServiceBadRequestTest::refusedWithMessage()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(Body, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, token);
    QFETCH(int, status);
    QFETCH(QString, message);

    const std::string before = snapshot();
    const int filesBefore = storedFiles();

    httplib::Client client("127.0.0.1", m_service.baseAddress().port());
    httplib::Headers headers;
    if (token == QLatin1String("valid"))
        headers.emplace("Authorization", "Bearer " + m_token.toStdString());
    else if (token != QLatin1String("none"))
        headers.emplace("Authorization", "Bearer " + token.toStdString());

    httplib::Request request;
    request.method = method.toStdString();
    request.path = "/ac/" + path.toStdString();
    request.headers = headers;
    if (kind == Body::Raw) {
        request.body = body.toStdString();
        request.set_header("Content-Type", "Application/json");
    } else if (kind == Body::Form) {
        const std::string boundary = "----nilar-test-boundary";
        std::string text;
        for (const QByteArray &line : body.split('\n')) {
            if (line.isEmpty())
                continue;
            const qsizetype equals = line.indexOf('=');
            const std::string key = line.left(equals).toStdString();
            std::string value = QString::fromUtf8(line.mid(equals + 1))
                                    .replace(QLatin1String("PARTY"), m_party)
                                    .replace(QLatin1String("BOOK"), m_book)
                                    .toStdString();
            text += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + key + "\"";
            if (value == "@photo") {
                text += "; filename=\"a.jpg\"\r\nContent-Type: image/jpg";
                value = "not really a photo";
            }
            text += "\r\n\r\n" + value + "\r\n";
        }
        request.body = text + "--" + boundary + "--\r\n";
        request.set_header("Content-Type", "multipart/form-data; boundary=" + boundary);
    }
    const auto reply = client.send(request);
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    QVERIFY(reply->get_header_value("Content-Type").starts_with("application/json"));
    QCOMPARE(::message(reply->body), message);
    QCOMPARE(snapshot(), before);
    QCOMPARE(storedFiles(), filesBefore);
}

QTEST_GUILESS_MAIN(ServiceBadRequestTest)
#include "ServiceBadRequestTest.moc"
