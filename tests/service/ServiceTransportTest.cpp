// What the service's HTTP transport does with requests no well-behaved
// client sends: hidden requests in a body, framing that two readers could
// read differently, oversize headers and bodies, and clients that send
// slowly or not at all. Raw bytes over a loopback socket.
#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <thread>

namespace {

struct Reply {
    int status = 0;
    QString message;
};

// The replies in a received byte stream, in order.
QList<Reply> replies(QByteArray bytes)
{
    // Parses greedily and keeps what it has. A stream that ends early or turns into something
    // other than a status line stops the loop, and the replies found so far are returned; no bytes
    // at all give an empty list.
    QList<Reply> found;
    while (!bytes.isEmpty()) {
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        if (!bytes.startsWith("HTTP/1.") || headEnd < 0)
            break;
        // Splitting on the line feed leaves a carriage return at the end of each line. It does no
        // harm: the status is the second word of "HTTP/1.1 200 OK", and the length is trimmed
        // before it is converted.
        const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
        Reply reply;
        reply.status = lines.first().split(' ').value(1).toInt();
        // Stays 0 for a reply without Content-Length, so the next reply is then looked for right
        // behind the blank line.
        qsizetype length = 0;
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        const QByteArray body = bytes.mid(headEnd + 4, length);
        // A body that is not a JSON object gives an empty message rather than an error.
        reply.message = QJsonDocument::fromJson(body).object().value(QStringLiteral("message")).toString();
        found.append(reply);
        // Removes at least the blank line on each pass, so the loop always comes to an end. If the
        // declared length runs past the data, the rest is dropped and the reply still counts.
        bytes.remove(0, headEnd + 4 + length);
    }
    return found;
}

// Writes each piece as its size in hex, a line break, the bytes and a line break, then a zero-size
// chunk as the end. `chunkSize` must be positive or the loop would not advance; an empty body
// gives the end chunk alone.
QByteArray chunked(const QByteArray &body, qsizetype chunkSize)
{
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        // The size comes from the piece itself, so a short last piece is declared correctly. The
        // 50-byte login body cut by 7 makes seven chunks of 7 and one of 1; a full 4096-byte piece
        // is announced as "1000".
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

const QString tooLarge = QStringLiteral("حجم درخواست بیش از حد مجاز است");

} // namespace

// One service and one signed-in user serve all the rows, so a row that harmed the service would
// show up in the calls that follow it. The slots ending in _data fill the tables that framing()
// and limits() run through, one row at a time.
class ServiceTransportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void framing_data();
    void framing();
    void limits_data();
    void limits();
    void slowClientsHoldNoWorker();

private:
    [[nodiscard]] std::string fetch(const std::string &path);
    [[nodiscard]] QByteArray withToken(QByteArray request) const;

    ServiceFixture m_service;
    QString m_token;
};

void ServiceTransportTest::initTestCase()
{
    QVERIFY(m_service.start());
    // The "a chunked login" row signs in with this same phone number and password, so the two must
    // change together.
    m_token = m_service.createUser(
        QStringLiteral("09120000031"), QStringLiteral("secret1"), QStringLiteral("کاربر"));
    QVERIFY(!m_token.isEmpty());
}

// A call of a well-behaved client: the body, or empty when no reply came.
std::string ServiceTransportTest::fetch(const std::string &path)
{
    // Each call makes a client of its own, so these requests do not share a connection with the
    // raw bytes under test.
    httplib::Client client("127.0.0.1", m_service.baseAddress().port());
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    const auto reply = client.Get(path, { { "Authorization", "Bearer " + m_token.toStdString() } });
    // A failed connection, a timeout and a status other than 200 all come back as an empty string.
    // A non-empty result therefore proves that the service answered with 200 and a body.
    return reply && reply->status == 200 ? reply->body : std::string();
}

QByteArray ServiceTransportTest::withToken(QByteArray request) const
{
    // Works on its own copy of the request. A request without the placeholder, such as the login
    // or one already filled in, passes through unchanged.
    return request.replace("TOKEN", m_token.toUtf8());
}

void ServiceTransportTest::framing_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QList<int>>("statuses");

    // Would open a bank account if it were ever read as a request.
    const QByteArray hiddenBody = R"({"name":"پنهان","description":"","balance":0})";
    // The token goes in before any chunking, which counts its bytes.
    const QByteArray hidden
        = withToken("POST /ac/bank HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer TOKEN\r\n"
                    "Content-Type: application/json\r\nContent-Length: "
            + QByteArray::number(hiddenBody.size()) + "\r\n\r\n" + hiddenBody);
    // Left without the closing blank line, so that each row can add its own framing headers before
    // it ends the head.
    const QByteArray get = "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer TOKEN\r\n";

    // Exactly one 200 is expected. Were the body left unread, the hidden POST would be taken as a
    // second request and a second status would appear in the list.
    QTest::newRow("a chunked body on a GET is its body")
        << get + "Transfer-Encoding: chunked\r\n\r\n" + chunked(hidden, 4096) << QList<int> { 200 };
    // A reader that takes the 0 ends the request at the blank line and sees the hidden POST as the
    // next one; a reader that takes the other length sees it as a body. The only acceptable answer
    // is a single 400.
    QTest::newRow("two different lengths") << get
            + "Content-Length: 0\r\nContent-Length: " + QByteArray::number(hidden.size()) + "\r\n\r\n"
            + hidden << QList<int> { 400 };
    QTest::newRow("a length beside chunked")
        << get + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(hidden, 4096)
        << QList<int> { 400 };
    // The same clash with the headers swapped, so that the refusal cannot depend on which comes
    // first.
    QTest::newRow("chunked beside a length")
        << get + "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n" + chunked(hidden, 4096)
        << QList<int> { 400 };
    QTest::newRow("a coding other than chunked")
        << get + "Transfer-Encoding: identity\r\n\r\n" + hidden << QList<int> { 400 };
    QTest::newRow("chunked twice") << get + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
            + chunked(hidden, 4096) << QList<int> { 400 };
    // HTTP allows digits only here, but many number parsers accept a plus sign. Five bytes do
    // follow, so a lenient reader would find a complete request and answer it.
    QTest::newRow("a length that is no number")
        << get + "Content-Length: +5\r\n\r\n" + hidden.left(5) << QList<int> { 400 };
    // What stays allowed: requests one after another on one connection,
    // and a chunked body read whole.
    QTest::newRow("pipelined requests") << get + "\r\n" + get + "\r\n" << QList<int> { 200, 200 };
    // 8 KB with its line break, the longest header line taken.
    QTest::newRow("a header line at the limit") << get + "X-Filler: " + QByteArray(8 * 1024 - 12, 'a')
            + "\r\n\r\n" << QList<int> { 200 };
    QTest::newRow("a chunked login") << QByteArray("POST /ac/users/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                   "Content-Type: application/json\r\nTransfer-Encoding: "
                                                   "chunked\r\n\r\n")
            + chunked(R"({"phoneNumber":"09120000031","password":"secret1"})", 7)
                                     << QList<int> { 200 };
}

void ServiceTransportTest::framing()
{
    QFETCH(QByteArray, request);
    QFETCH(QList<int>, statuses);

    RawHttpClient client(m_service.baseAddress().port());
    QVERIFY(client.connected());
    const QList<Reply> received = replies(client.exchange(withToken(request)));
    QList<int> receivedStatuses;
    for (const Reply &reply : received)
        receivedStatuses.append(reply.status);
    // Comparing whole lists checks the number of replies as well as their values, so an extra
    // answer to the hidden bytes fails here. It also ensures that `received` has a first entry for
    // the next check.
    QCOMPARE(receivedStatuses, statuses);
    if (statuses.first() == 400)
        QCOMPARE(received.first().message, QStringLiteral("درخواست معتبر نیست"));
    // The service must still serve others after the odd request, and the hidden account must not
    // exist: it could have been created without its reply ever reaching the raw client.
    QVERIFY(!fetch("/ac/users").empty());
    QVERIFY(!QString::fromStdString(fetch("/ac/bank")).contains(QStringLiteral("پنهان")));
}

void ServiceTransportTest::limits_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QByteArray post = "POST /ac/book HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer TOKEN\r\n"
                            "Content-Type: application/json\r\n";
    const QByteArray oversize
        = R"({"name":")" + QByteArray(11 * 1024 * 1024, 'x') + R"(","currency":"ریال"})";
    // A hundred lines of about 1 KB, 101,490 bytes together. Each stays far below the 8 KB line
    // limit, so it is the headers as a whole that get refused, not one line.
    QByteArray manyHeaders;
    for (int i = 0; i < 100; ++i)
        manyHeaders += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(1000, 'a') + "\r\n";

    QTest::newRow("chunked body over the limit")
        << post + "Transfer-Encoding: chunked\r\n\r\n" + chunked(oversize, 64 * 1024) << 413 << tooLarge;
    // No body byte is sent, so the refusal has to come from the declared length alone.
    QTest::newRow("declared length over the limit, waiting to send") << post
            + "Content-Length: " + QByteArray::number(oversize.size())
            + "\r\nExpect: 100-continue\r\n\r\n" << 413 << tooLarge;
    QTest::newRow("headers over the cap")
        << "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer TOKEN\r\n" + manyHeaders
            + "\r\n"
        << 431 << QStringLiteral("حجم سرآیندهای درخواست بیش از حد مجاز است");
    // Refused as soon as the chunk's size is read, before any of it comes.
    QTest::newRow("a chunk declared over the limit") << post + "Transfer-Encoding: chunked\r\n\r\n"
            + QByteArray::number(11 * 1024 * 1024, 16)
            + "\r\n{\"name\":" << 413 << tooLarge;
    // The filler line is 10 + 8192 + 2 = 8204 bytes with its line break, 12 more than the 8192
    // that framing_data() expects to pass.
    QTest::newRow("one header line over 8 KB")
        << "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer TOKEN\r\nX-Filler: "
            + QByteArray(8 * 1024, 'a') + "\r\n\r\n"
        << 431 << QStringLiteral("حجم سرآیندهای درخواست بیش از حد مجاز است");
}

void ServiceTransportTest::limits()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QString, message);

    // Taken before the refused request and compared in full at the end, to show that the service
    // still gives the same answer afterwards.
    const std::string before = fetch("/ac/users");
    QVERIFY(!before.empty());
    RawHttpClient client(m_service.baseAddress().port());
    QVERIFY(client.connected());
    const QList<Reply> received = replies(client.exchange(withToken(request)));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().status, status);
    QCOMPARE(received.first().message, message);
    QCOMPARE(fetch("/ac/users"), before);
}

// A crowd of clients that connect and then send nothing, or trickle a
// byte a second into their headers or their body. The service still
// answers others at once, and cuts each trickler off once its whole
// request has taken too long, however steadily it sends.
void ServiceTransportTest::slowClientsHoldNoWorker()
{
    const int port = m_service.baseAddress().port();
    // Has no line break at its end, so each trickled byte only lengthens the header value and the
    // head never finishes.
    const QByteArray slowHeader = "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    // Declares 100000 bytes and sends one. At about a byte a second the body cannot be completed
    // within the test.
    const QByteArray slowBody
        = "POST /ac/book HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
          "Content-Length: 100000\r\n\r\n{";
    std::vector<std::unique_ptr<RawHttpClient>> idle;
    std::vector<std::unique_ptr<RawHttpClient>> tricklers;
    // The remainder of i by 3 picks the kind: 12 clients stay silent, 12 stall in a header and 12
    // in a body, which leaves 24 tricklers.
    for (int i = 0; i < 36; ++i) {
        auto client = std::make_unique<RawHttpClient>(port);
        QVERIFY(client->connected());
        if (i % 3 == 0) {
            idle.push_back(std::move(client));
            continue;
        }
        QVERIFY(client->send(i % 3 == 1 ? slowHeader : slowBody));
        tricklers.push_back(std::move(client));
    }

    std::atomic<bool> stop = false;
    std::atomic<size_t> cutOff = 0;
    std::thread trickle([&] {
        // Remembers who has been counted, so each client adds to `cutOff` once and the count ends
        // at the number of tricklers.
        std::vector<bool> closed(tricklers.size(), false);
        // Bounded: the deadline is far shorter than this.
        for (int second = 0; second < 90 && !stop; ++second) {
            for (size_t i = 0; i < tricklers.size(); ++i) {
                if (closed[i])
                    continue;
                if (tricklers[i]->closedByPeer() || !tricklers[i]->send("a")) {
                    closed[i] = true;
                    ++cutOff;
                }
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    // A failed check returns from the function at once, and destroying a thread that was not
    // joined would end the program. Declared after the thread and the client lists, the guard runs
    // before they are destroyed; joining can wait out the one-second sleep.
    const auto stopTrickling = qScopeGuard([&] {
        stop = true;
        trickle.join();
    });

    // Generous bounds: each call takes milliseconds when nothing holds it.
    QVERIFY(!fetch("/ac/users").empty());
    QVERIFY(!fetch("/ac/bank").empty());
    // Gives up before the thread's 90 rounds are over, so the tricklers are still sending for as
    // long as this waits.
    QTRY_COMPARE_WITH_TIMEOUT(cutOff.load(), tricklers.size(), 60000);
    for (const auto &client : idle)
        QVERIFY(client->closedByPeer());
    QVERIFY(!fetch("/ac/users").empty());
}

QTEST_GUILESS_MAIN(ServiceTransportTest)
#include "ServiceTransportTest.moc"
