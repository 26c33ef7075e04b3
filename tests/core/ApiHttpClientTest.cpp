/*
 * Drives the HTTP client against a scripted server on this machine and checks both what the caller
 * gets and what went over the wire. A reply takes one path: QCoro::waitFor() awaits the call,
 * readRemote() applies a reader and an error rule, and toResult() turns a failure into the text
 * shown to the user. Tests of outgoing requests look at the server's record of them instead. A
 * path is scripted before the client asks for it, and servers and clients live inside one test
 * function, so the tests share no state.
 */
#include "ScriptedServer.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/FastJson.h"
#include "core/user/UserRemoteDataSourceImpl.h"

#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Rule = ErrorRuleCall;

// A reader that needs "id": what a record reader does with a required key.
std::optional<QString> readId(const QJsonValue &value)
{
    // toObject() gives an empty object for an array or a number, so a body such as [1,2] ends as
    // nullopt just like an object without the key. An id of another type is refused too, not
    // converted.
    const QJsonValue id = value.toObject().value(QLatin1String("id"));
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

// Takes a GET of "thing" through both steps, so the result holds either the id or the text for the
// user. The fallback is that text when a failed reply brings no message of its own.
Result<QString> callAndRead(
    ApiHttpClient &client, Rule rule, const QString &fallback = ApiTexts::unknownError)
{
    const HttpResult reply = QCoro::waitFor(client.get(QStringLiteral("thing")));
    return toResult(readRemote(reply, readId, rule), fallback);
}

// Lets the system pick a port, notes it and gives it up, so that a connection to it is refused.
// The number has to be read before close(), after which serverPort() is 0. Nothing reserves the
// port from then on, so callers use it straight away.
int freePortWithNoListener()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// Qt pairs a test with its table by name, the test's own plus "_data", and runs it once per row.
// The names and types in QFETCH must match the table's columns; they are looked up at run time, so
// the compiler does not catch a mismatch.
class ApiHttpClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorRule_data();
    void errorRule();
    void userFetchErrorRule_data();
    void userFetchErrorRule();
    void unreadGetLeavesOnlyASuccessfulJsonReplyUnparsed_data();
    void unreadGetLeavesOnlyASuccessfulJsonReplyUnparsed();
    void unreadBodyComesWholeWithRoomToBeParsedWhereItLies_data();
    void unreadBodyComesWholeWithRoomToBeParsedWhereItLies();
    void userFetchReadsItsReplyInTheBackground_data();
    void userFetchReadsItsReplyInTheBackground();
    void unreachableService_data();
    void unreachableService();
    void defaultHeadersCarryTheTokenOfConstruction();
    void multipartWithoutPhotoSendsEmptyImageField();
    void multipartWithPhotoKeepsTheCallsOrder();
    void bodiesOnGetAndDeleteAndQuery();
    void selfSignedHttpsIsRefused();
    void unreadablePhotoFailsAndSendsNothing();
    void redirectsToAnotherOriginCarryNoToken();
    void plainHttpOnlyToThisMachine_data();
    void plainHttpOnlyToThisMachine();
};

// The last column has two meanings: the id that was read when `ok` is true, the text shown to the
// user when it is false.
void ApiHttpClientTest::errorRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    // Must equal the fallback that errorRule() passes to callAndRead(), because the rows for
    // failures without a usable message expect this very text.
    const QString fallback = QStringLiteral("ثبت نشد");
    QTest::newRow("200 with the value") << 200 << QByteArray(R"({"id":"b1"})")
                                        << QByteArray("application/json") << true << QStringLiteral("b1");
    // The charset after the media type must not keep the body from being read as JSON.
    QTest::newRow("400 with message")
        << 400 << QByteArray(R"({"message":"شماره تکراری است"})")
        << QByteArray("application/json; charset=utf-8") << false << QStringLiteral("شماره تکراری است");
    // Markup from a failing server must not reach the user, so the fallback takes its place.
    QTest::newRow("500 with html") << 500 << QByteArray("<html><body>oops</body></html>")
                                   << QByteArray("text/html") << false << fallback;
    QTest::newRow("500 with empty body")
        << 500 << QByteArray() << QByteArray("text/plain") << false << fallback;
    QTest::newRow("404 object without message")
        << 404 << QByteArray(R"({"error":"x"})") << QByteArray("application/json") << false << fallback;
    QTest::newRow("401 with message is not special")
        << 401 << QByteArray(R"({"message":"توکن نامعتبر"})") << QByteArray("application/json") << false
        << QStringLiteral("توکن نامعتبر");
    // A number is not turned into text: the message 12 counts as no message.
    QTest::newRow("422 message not a text")
        << 422 << QByteArray(R"({"message":12})") << QByteArray("application/json") << false << fallback;
    // The status is a success but readId() refuses the body. The expected text is then
    // unreadableReply, and the call's fallback must not replace it.
    QTest::newRow("200 missing required key")
        << 200 << QByteArray(R"({"name":"x"})") << QByteArray("application/json") << false
        << ApiTexts::unreadableReply;
    // The same bytes as in the first row. The content type decides: as text/plain they are not
    // parsed, so the reader finds no id.
    QTest::newRow("200 as text, not json") << 200 << QByteArray(R"({"id":"b1"})") << QByteArray("text/plain")
                                           << false << ApiTexts::unreadableReply;
}

void ApiHttpClientTest::errorRule()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    ScriptedServer server;
    server.script("thing", { status, body, contentType });
    ApiHttpClient client(QUrl(server.baseAddress()), QString());
    const auto result = callAndRead(client, Rule::ordinary, QStringLiteral("ثبت نشد"));
    QCOMPARE(result.has_value(), ok);
    // Reads only the side that exists. The line above has already ended the test if has_value()
    // and `ok` disagree, so a failure is never dereferenced.
    QCOMPARE(ok ? *result : result.error(), expected);
}

// Every row here is a failure. Under this rule message and code stay apart, and a missing message
// stays nullopt instead of becoming a fallback text.
void ApiHttpClientTest::userFetchErrorRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<std::optional<int>>("code");

    QTest::newRow("message and status")
        << 403 << QByteArray(R"({"message":"دسترسی ندارید"})")
        << std::optional<QString>(QStringLiteral("دسترسی ندارید")) << std::optional<int>(403);
    QTest::newRow("no message member")
        << 404 << QByteArray(R"({})") << std::optional<QString>() << std::optional<int>(404);
    // An array is valid JSON but has no "id", so the reader refuses it. The expected code is 0,
    // not the 200 that came with the reply.
    QTest::newRow("unreadable 200") << 200 << QByteArray(R"([1,2])")
                                    << std::optional<QString>(ApiTexts::unreadableReply)
                                    << std::optional<int>(0);
}

void ApiHttpClientTest::userFetchErrorRule()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(std::optional<QString>, message);
    QFETCH(std::optional<int>, code);

    ScriptedServer server;
    server.script("thing", { status, body, "application/json" });
    ApiHttpClient client(QUrl(server.baseAddress()), QString());
    // Stops before toResult(), which would reduce the error to one text and lose the code that is
    // compared below.
    const auto remote
        = readRemote(QCoro::waitFor(client.get(QStringLiteral("thing"))), readId, Rule::userFetch);
    QVERIFY(!remote);
    QVERIFY(remote.error().apiError.has_value());
    QCOMPARE(remote.error().apiError->message, message);
    QCOMPARE(remote.error().apiError->code, code);
}

// The last three columns are the places where a body can end up: raw bytes, parsed JSON or text.
// Each row fills one of them and expects the other two empty, where a null QJsonValue means that
// nothing was parsed.
void ApiHttpClientTest::unreadGetLeavesOnlyASuccessfulJsonReplyUnparsed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("unread");
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QString>("text");

    const QByteArray user = R"({"id":"u1","name":"مریم"})";
    QTest::newRow("successful JSON: its bytes")
        << 200 << user << QByteArray("application/json; charset=utf-8") << user << QJsonValue() << QString();
    QTest::newRow("successful but not JSON: its text")
        << 200 << QByteArray("سلام") << QByteArray("text/plain") << QByteArray() << QJsonValue()
        << QStringLiteral("سلام");
    QTest::newRow("failed JSON: parsed for the error rule")
        << 403 << QByteArray(R"({"message":"دسترسی ندارید"})") << QByteArray("application/json")
        << QByteArray()
        << QJsonValue(QJsonObject { { QStringLiteral("message"), QStringLiteral("دسترسی ندارید") } })
        << QString();
}

void ApiHttpClientTest::unreadGetLeavesOnlyASuccessfulJsonReplyUnparsed()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, unread);
    QFETCH(QJsonValue, json);
    QFETCH(QString, text);

    ScriptedServer server;
    server.script("thing", { status, body, contentType });
    ApiHttpClient client(QUrl(server.baseAddress()), QString());
    const HttpResult result = QCoro::waitFor(client.getUnread(QStringLiteral("thing")));
    QCOMPARE(result.has_value(), status == 200);
    // A failed call carries the server's reply inside its error, so one reference serves both
    // outcomes. The optional is filled here because the server did answer, if only with a 403.
    const HttpReply &reply = result ? *result : *result.error().reply;
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.body, unread);
    QCOMPARE(reply.json, json);
    QCOMPARE(reply.text, text);
}

// With a length ahead, the size of the body is known before its first byte; in chunks, only at its
// end. The spare room for the parser has to be there both ways.
void ApiHttpClientTest::unreadBodyComesWholeWithRoomToBeParsedWhereItLies_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("with its length ahead") << false;
    QTest::newRow("in chunks, no length ahead") << true;
}

void ApiHttpClientTest::unreadBodyComesWholeWithRoomToBeParsedWhereItLies()
{
    QFETCH(bool, chunked);

    // Long enough to arrive in many parts.
    QByteArray body = "[";
    // Gives "0-مریم","1-مریم" and so on. An entry takes 11 bytes for its quotes, dash and four
    // two-byte letters, plus its digits and a comma, which makes 668,891 bytes in all. The
    // two-byte letters also mean that a part may end in the middle of a character.
    for (int i = 0; i < 40'000; ++i)
        body += (i ? ",\"" : "\"") + QByteArray::number(i) + "-مریم\"";
    body += "]";
    ScriptedServer server;
    server.script("thing", { 200, body, "application/json", {}, chunked });
    ApiHttpClient client(QUrl(server.baseAddress()), QString());
    // The second argument asks for spare capacity behind the body, which the parse below uses.
    HttpResult result = QCoro::waitFor(client.getUnread(QStringLiteral("thing"), FastJsonDocument::padding));
    QVERIFY(result.has_value());
    // Moved, so that this is the only holder of the buffer. A copy would share it, and the first
    // write would then detach to a new address and fail the check below.
    QByteArray unread = std::move(result->body);
    QCOMPARE(unread, body);
    // Padded for the parse and back in the same buffer: not copied.
    const char *const at = unread.constData();
    QVERIFY(FastJsonDocument::parse(unread));
    // The casts make QCOMPARE compare addresses; it compares two const char pointers as strings.
    QCOMPARE(static_cast<const void *>(unread.constData()), static_cast<const void *>(at));
    QCOMPARE(unread, body);
}

// A row with a message expects a failure, and its empty name is then not compared.
void ApiHttpClientTest::userFetchReadsItsReplyInTheBackground_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name"); // read, or empty
    QTest::addColumn<std::optional<QString>>("message"); // the failure's, when it failed

    QTest::newRow("a user") << 200
                            << QByteArray(R"({"id":"u1","name":"مریم","phoneNumber":"09120000000",)"
                                          R"("wareHouse":{"id":"h1","commodities":[]}})")
                            << QStringLiteral("مریم") << std::optional<QString>();
    // This body parses but is not a user, while the next one breaks off and does not parse at all.
    // Both must end in the same text.
    QTest::newRow("no user") << 200 << QByteArray(R"([1,2])") << QString()
                             << std::optional<QString>(ApiTexts::unreadableReply);
    QTest::newRow("no JSON") << 200 << QByteArray(R"({"id":)") << QString()
                             << std::optional<QString>(ApiTexts::unreadableReply);
    QTest::newRow("refused") << 403 << QByteArray(R"({"message":"دسترسی ندارید"})") << QString()
                             << std::optional<QString>(QStringLiteral("دسترسی ندارید"));
}

void ApiHttpClientTest::userFetchReadsItsReplyInTheBackground()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(std::optional<QString>, message);

    ScriptedServer server;
    server.script("users", { status, body, "application/json" });
    UserRemoteDataSourceImpl source(std::make_shared<ApiHttpClient>(QUrl(server.baseAddress()), QString()));
    // waitFor() runs an event loop until the task ends, so a result handed over from another
    // thread can arrive while this one waits.
    const Remote<UserProfile> user = QCoro::waitFor(source.getUser());
    QCOMPARE(user.has_value(), !message.has_value());
    if (user)
        QCOMPARE(user->name, name);
    else
        QCOMPARE(user.error().apiError->message, message);
}

// Nobody answers, so there is no status to pass on. Under the user-fetch rule the hint and the 503
// are made on this side; under the ordinary rule both stay empty, and a text appears only once
// toResult() fills it in.
void ApiHttpClientTest::unreachableService_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<std::optional<int>>("code");
    QTest::addColumn<QString>("shown");

    QTest::newRow("user fetch gives the connection hint")
        << int(Rule::userFetch) << std::optional<QString>(ApiTexts::vpnHint) << std::optional<int>(503)
        << ApiTexts::vpnHint;
    QTest::newRow("any other call has neither message nor code")
        << int(Rule::ordinary) << std::optional<QString>() << std::optional<int>() << ApiTexts::unknownError;
}

void ApiHttpClientTest::unreachableService()
{
    QFETCH(int, rule);
    QFETCH(std::optional<QString>, message);
    QFETCH(std::optional<int>, code);
    QFETCH(QString, shown);

    ApiHttpClient client(
        QUrl(QStringLiteral("http://127.0.0.1:%1/ac/").arg(freePortWithNoListener())), QString());
    const HttpResult reply = QCoro::waitFor(client.get(QStringLiteral("users")));
    QVERIFY(!reply);
    QVERIFY(reply.error().connectionError);
    const auto remote = readRemote(reply, readId, Rule(rule));
    QCOMPARE(remote.error().apiError->message, message);
    QCOMPARE(remote.error().apiError->code, code);
    // Given no fallback, so the ordinary row shows the default text. The explicit copy leaves the
    // const `remote` as it was.
    QCOMPARE(toResult(Remote<QString>(remote)).error(), shown);
}

// The token is fixed when a client is built, so signing in takes a new client; the two below stand
// for the time before and after it.
void ApiHttpClientTest::defaultHeadersCarryTheTokenOfConstruction()
{
    ScriptedServer server;
    server.script("users", { 200, R"({"id":"u"})", "application/json" });

    ApiHttpClient signedOut(QUrl(server.baseAddress()), QString());
    QVERIFY(QCoro::waitFor(signedOut.get(QStringLiteral("users"))));
    // "Bearer " with nothing after it; servers trim the trailing space.
    QCOMPARE(server.lastRequest().headers.value("authorization"), QByteArray("Bearer"));
    // Sent even with a GET that has no body, and compared exactly, with the capital A.
    QCOMPARE(server.lastRequest().headers.value("content-type"), QByteArray("Application/json"));

    ApiHttpClient signedIn(QUrl(server.baseAddress()), QStringLiteral("tok-123"));
    QVERIFY(QCoro::waitFor(signedIn.post(QStringLiteral("users"), QJsonObject { { "a", 1 } })));
    QCOMPARE(server.lastRequest().headers.value("authorization"), QByteArray("Bearer tok-123"));
    // Compared byte for byte, so the JSON has to be compact, without a space after the colon.
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"a":1})"));
}

void ApiHttpClientTest::multipartWithoutPhotoSendsEmptyImageField()
{
    ScriptedServer server;
    server.script("book/transaction", { 200, R"({"id":"t"})", "application/json" });
    ApiHttpClient client(QUrl(server.baseAddress()), QStringLiteral("t"));
    // The order is part of the test: sorted by key, the fields would arrive as cost, description,
    // image, sms.
    const MultipartBody body { { QStringLiteral("cost"), QVariant(qint64(15000)) },
        { QStringLiteral("sms"), QVariant(false) }, { QStringLiteral("description"), QVariant() },
        { QStringLiteral("image"), QVariant() } };
    QVERIFY(QCoro::waitFor(client.post(QStringLiteral("book/transaction"), body)));

    const auto request = server.lastRequest();
    QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    // The fields in the call's order, a missing value as the empty text, and no file part.
    QList<QByteArray> seen;
    for (const auto &part : request.parts) {
        // A file name would mark a file part. An image without a value has to arrive as a plain
        // empty field.
        QVERIFY(part.fileName.isEmpty());
        seen.append(part.name + '=' + part.content);
    }
    // The number 15000 is sent as its digits, false as the word, and the two null values as
    // nothing after the name.
    QCOMPARE(seen, (QList<QByteArray> { "cost=15000", "sms=false", "description=", "image=" }));
}

void ApiHttpClientTest::multipartWithPhotoKeepsTheCallsOrder()
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("receipt.jpg"));
    {
        // The inner scope closes the file, which flushes the bytes to disk before the client reads
        // the photo.
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPEGDATA");
    }
    ScriptedServer server;
    server.script("commodity", { 200, R"({"id":"c"})", "application/json" });
    ApiHttpClient client(QUrl(server.baseAddress()), QStringLiteral("t"));
    // The photo comes before the text field, so a client that sent its files last would fail.
    const MultipartBody body { { QStringLiteral("image"),
                                   MultipartFile { photo, QStringLiteral("image/jpg") } },
        { QStringLiteral("name"), QVariant(QStringLiteral("برنج")) } };
    // The middle argument is the query: id=c1 belongs in the address and must not turn up as a
    // third part.
    QVERIFY(QCoro::waitFor(
        client.patch(QStringLiteral("commodity"), { { QStringLiteral("id"), QStringLiteral("c1") } }, body)));

    const auto request = server.lastRequest();
    QCOMPARE(request.method, QByteArray("PATCH"));
    QCOMPARE(request.query, QByteArray("id=c1"));
    // The parts in the call's order: the file part first, named by its key,
    // under a name of our own, then the text field.
    QCOMPARE(request.parts.size(), 2);
    QCOMPARE(request.parts[0].name, QByteArray("image"));
    // On disk the photo is called receipt.jpg; that name must not be sent.
    QCOMPARE(request.parts[0].fileName, QByteArray("image.jpg"));
    QCOMPARE(request.parts[0].contentType, QByteArray("image/jpg"));
    QCOMPARE(request.parts[0].content, QByteArray("JPEGDATA"));
    QCOMPARE(request.parts[1].name, QByteArray("name"));
    QCOMPARE(QString::fromUtf8(request.parts[1].content), QStringLiteral("برنج"));
}

// GET and DELETE seldom carry a body, so a network layer may drop it; both must send theirs here.
void ApiHttpClientTest::bodiesOnGetAndDeleteAndQuery()
{
    ScriptedServer server;
    server.script("accountParty/transactions", { 200, "[]", "application/json" });
    server.script("book/transaction", { 200, "{}", "application/json" });
    ApiHttpClient client(QUrl(server.baseAddress()), QString());

    // The empty braces are the query; the JSON body is the third argument.
    QVERIFY(
        QCoro::waitFor(client.del(QStringLiteral("book/transaction"), {}, QJsonObject { { "id", "t9" } })));
    QCOMPARE(server.lastRequest().method, QByteArray("DELETE"));
    QCOMPARE(server.lastRequest().body, QByteArray(R"({"id":"t9"})"));

    QVERIFY(QCoro::waitFor(
        client.get(QStringLiteral("accountParty/transactions"), {}, QJsonObject { { "ap", "p1" } })));
    QCOMPARE(server.lastRequest().method, QByteArray("GET"));
    // The body {"ap":"p1"} is 11 bytes long, so this length shows that the GET announced it whole.
    QCOMPARE(server.lastRequest().headers.value("content-length"), QByteArray("11"));
}

void ApiHttpClientTest::selfSignedHttpsIsRefused()
{
    // A TLS server whose certificate no trust store knows: the call must
    // fail without a reply, never reach the handler.
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess make;
    make.setStandardOutputFile(QProcess::nullDevice());
    make.setStandardErrorFile(QProcess::nullDevice());
    // The key is left without a passphrase by -nodes, so the server can load it without asking.
    // The subject is the host that the call below uses.
    make.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
            QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
            QStringLiteral("/CN=127.0.0.1") });
    // The value -1 covers a tool that is missing, crashed or did not finish in time, because
    // exitCode() means something only after a normal exit. Any result but 0 skips the test instead
    // of failing it.
    const int made
        = make.waitForFinished() && make.exitStatus() == QProcess::NormalExit ? make.exitCode() : -1;
    if (made != 0)
        QSKIP("openssl is not available to make a certificate");
    QProcess server;
    server.setProgram(QStringLiteral("openssl"));
    const int port = freePortWithNoListener();
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.setArguments({ QStringLiteral("s_server"), QStringLiteral("-accept"), QString::number(port),
        QStringLiteral("-key"), key, QStringLiteral("-cert"), cert, QStringLiteral("-www"),
        QStringLiteral("-quiet") });
    server.start();
    QVERIFY(server.waitForStarted());
    QTcpSocket probe;
    // A started process does not listen yet, so the lambda connects again and again, waiting up to
    // 200 ms a time, until one attempt succeeds or about 5 seconds have passed. The abort() at its
    // start returns the socket to the unconnected state that connectToHost() needs.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            probe.abort();
            probe.connectToHost(QHostAddress::LocalHost, quint16(port));
            return probe.waitForConnected(200);
        }(),
        5000);
    // The openssl server handles one connection at a time, so the probe has to let go before the
    // client calls.
    probe.abort();

    ApiHttpClient client(QUrl(QStringLiteral("https://127.0.0.1:%1/ac/").arg(port)), QString());
    const HttpResult reply = QCoro::waitFor(client.get(QStringLiteral("users")));
    // Stopped before the checks, because a failing QVERIFY returns at once and would skip this.
    server.kill();
    server.waitForFinished();
    QVERIFY(!reply);
    QVERIFY(!reply.error().reply.has_value());
    // The first two checks would also pass if the port were simply closed. Only this one shows
    // that the call got as far as the handshake and failed there.
    QCOMPARE(reply.error().cause, QNetworkReply::SslHandshakeFailedError);
}

void ApiHttpClientTest::unreadablePhotoFailsAndSendsNothing()
{
    QTemporaryDir dir;
    ScriptedServer server;
    // The script would answer with a success, so a client that left out the photo and sent the
    // cost alone would look fine to its caller.
    server.script("book/transaction", { 200, R"({"id":"t"})", "application/json" });
    ApiHttpClient client(QUrl(server.baseAddress()), QStringLiteral("t"));
    // The directory exists, but gone.jpg is not created in it, so opening the file has to fail.
    const MultipartBody body { { QStringLiteral("cost"), QVariant(qint64(15000)) },
        { QStringLiteral("image"),
            MultipartFile { dir.filePath(QStringLiteral("gone.jpg")), QStringLiteral("image/jpg") } } };
    const HttpResult reply = QCoro::waitFor(client.post(QStringLiteral("book/transaction"), body));
    QVERIFY(!reply);
    QVERIFY(server.requests().isEmpty());
    // The call's own fallback reaches the user, never a success.
    QCOMPARE(toResult(readRemote(reply, readId, Rule::ordinary), QStringLiteral("ثبت نشد")).error(),
        QStringLiteral("ثبت نشد"));
}

void ApiHttpClientTest::redirectsToAnotherOriginCarryNoToken()
{
    // Both servers run on this machine and differ only in their port, which is enough to make them
    // two origins.
    ScriptedServer elsewhere;
    elsewhere.script("users", { 200, R"({"id":"u"})", "application/json" });
    ScriptedServer server;
    // The target would answer with a success, so a followed redirect would show twice: in the
    // result and in the other server's record.
    server.script("users", { 302, "", "text/plain", elsewhere.baseAddress().toUtf8() + "users" });
    ApiHttpClient client(QUrl(server.baseAddress()), QStringLiteral("secret-token"));
    const HttpResult reply = QCoro::waitFor(client.get(QStringLiteral("users")));
    QVERIFY(!reply);
    QVERIFY(elsewhere.requests().isEmpty());

    // Within the service's origin a redirect is still followed.
    server.script("old", { 301, "", "text/plain", server.baseAddress().toUtf8() + "users2" });
    server.script("users2", { 200, R"({"id":"u"})", "application/json" });
    QVERIFY(QCoro::waitFor(client.get(QStringLiteral("old"))));
    // The last request is for the new path, so the client did go on to the target. The /ac/ comes
    // from the base address; scripts are named without it.
    QCOMPARE(server.lastRequest().path, QByteArray("/ac/users2"));
}

void ApiHttpClientTest::plainHttpOnlyToThisMachine_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("refused");
    QTest::newRow("https to a remote host") << "https://api.example.com/ac/" << false;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8787/ac/" << false;
    QTest::newRow("http to localhost") << "http://localhost:8787/ac/" << false;
    QTest::newRow("http to ::1") << "http://[::1]:8787/ac/" << false;
    QTest::newRow("http to a remote host") << "http://api.example.com/ac/" << true;
    // An address in the local network is still another machine, so it is refused like a public
    // one.
    QTest::newRow("http to a private address") << "http://192.168.1.10/ac/" << true;
    // The host is this machine, but the scheme is neither http nor https.
    QTest::newRow("another scheme") << "ftp://127.0.0.1/ac/" << true;
}

void ApiHttpClientTest::plainHttpOnlyToThisMachine()
{
    QFETCH(QString, base);
    QFETCH(bool, refused);
    // A value means that the address is refused; an accepted one gives none.
    QCOMPARE(ApiHttpClient::refusedBaseAddress(QUrl(base)).has_value(), refused);
    // Accepted rows end before a client exists, so the test does not call the remote host in the
    // first row.
    if (!refused)
        return;
    // A client built for such an address sends nothing at all.
    ApiHttpClient client(QUrl(base), QStringLiteral("secret-token"));
    const HttpResult reply = QCoro::waitFor(client.post(QStringLiteral("users/login"), QJsonObject()));
    QVERIFY(!reply);
    QVERIFY(!reply.error().reply);
}

// Provides a QCoreApplication, whose event loop the network calls need, without a window system.
// The .moc include after it has to carry this source's name, since the Q_OBJECT class is defined
// here and not in a header.
QTEST_GUILESS_MAIN(ApiHttpClientTest)
#include "ApiHttpClientTest.moc"
