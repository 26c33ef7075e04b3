// What clients may hold of the service's connections and memory: a few
// connections per address, the least useful of the address's giving way to
// a newcomer, idle ones giving way at the descriptor limit, replies that
// their clients read too little of dropped after the keep-alive time or
// when together they pass their budget, and the descriptor limit raised at
// start. Each test runs its own service with the limits it needs; raw
// sockets on 127.0.0.1.
#include "RawHttpClient.h"
#include "RawRequests.h"
#include "ServiceFixture.h"
#include "TimedCall.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <httplib.h>
#include <linux/sockios.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>

namespace {

const char *const settingNames[] = { "NILAR_SERVICE_CONNECTIONS_PER_ADDRESS", "NILAR_SERVICE_CONNECTIONS",
    "NILAR_SERVICE_KEEP_ALIVE_SECONDS", "NILAR_SERVICE_UNSENT_REPLY_MIB", "NILAR_SERVICE_REQUEST_BODY_MIB" };

// The service's resident memory now ("VmRSS") or at its peak ("VmHWM"), in
// MiB; -1 when it cannot be read.
double memoryMiB(qint64 processId, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

// The client ports of the connections to the service whose bytes it has
// all read, from one look at the kernel's table.
QSet<int> readClientPorts(int servicePort)
{
    QSet<int> ports;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return ports;
    const QByteArray local = ":" + QByteArray::number(servicePort, 16).toUpper().rightJustified(4, '0');
    // "sl local_address rem_address st tx_queue:rx_queue ..."
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 4 && fields.at(1).endsWith(local)
            && fields.at(4).split(':').value(1).toLongLong(nullptr, 16) == 0)
            ports.insert(fields.at(2).split(':').value(1).toInt(nullptr, 16));
    }
    return ports;
}

int clientPort(const RawHttpClient &client)
{
    sockaddr_in own {};
    socklen_t size = sizeof own;
    return ::getsockname(client.descriptor(), reinterpret_cast<sockaddr *>(&own), &size) == 0
        ? ntohs(own.sin_port)
        : -1;
}

// True once every client's bytes were read by the service, or its
// connection was closed by it.
bool readOrClosed(int servicePort, const std::vector<std::unique_ptr<RawHttpClient>> &clients)
{
    const QSet<int> read = readClientPorts(servicePort);
    return std::all_of(clients.begin(), clients.end(),
        [&](const auto &client) { return read.contains(clientPort(*client)) || client->closedByPeer(); });
}

QByteArray jsonCall(
    const QByteArray &method, const QByteArray &path, const QByteArray &json, const QString &token = {})
{
    QByteArray text = method + " /ac/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty())
        text += "Authorization: Bearer " + token.toUtf8() + "\r\n";
    return text + "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size())
        + "\r\n\r\n" + json;
}

// The status of one call on a connection of its own, and how long it took.
std::pair<int, double> timedCall(int port, const QByteArray &call)
{
    RawHttpClient client(port);
    return timedCall(client, call);
}

// A call that needs no session and answers at once (401).
const QByteArray plainCall = "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// One request and its whole reply on a kept-alive connection; false when
// the connection is gone.
bool roundTrip(RawHttpClient &client)
{
    return client.send(plainCall) && client.readable(15000) && client.readReply().startsWith("HTTP/1.1 401");
}

// Each thread of the process with its context switches so far; empty when
// one of them is not asleep.
QHash<QString, QByteArray> sleepingThreads(qint64 processId)
{
    QHash<QString, QByteArray> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(processId));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(thread + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            return {};
        QByteArray switches;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("State:") && !line.contains("S (sleeping)"))
                return {};
            if (line.contains("ctxt_switches:"))
                switches += line;
        }
        threads.insert(thread, switches);
    }
    return threads;
}

// True when every thread of the service slept between two looks: what it
// was doing for the calls it answered is done.
bool allAsleep(qint64 processId)
{
    const auto first = sleepingThreads(processId);
    return !first.isEmpty() && sleepingThreads(processId) == first;
}

// `count` connections that have each made one round trip and stay open, in
// the service's eyes too, one after another; fewer when the service turned
// some away. A worker hands an answered call back to the service's event
// loop only after sending its reply, so a client can read its reply before
// the service counts its connection as waiting, even after a later one's.
std::vector<std::unique_ptr<RawHttpClient>> keptAlive(int port, int count, qint64 processId)
{
    std::vector<std::unique_ptr<RawHttpClient>> clients;
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<RawHttpClient>(port);
        if (!roundTrip(*client) || !QTest::qWaitFor([&] { return allAsleep(processId); }))
            break;
        clients.push_back(std::move(client));
    }
    return clients;
}

// A client whose receive buffer is kept at 256 KiB (the kernel makes it
// 512), so that a large reply stays mostly with the service until it reads.
std::unique_ptr<RawHttpClient> slowReader(int port, const char *sourceAddress = nullptr)
{
    auto client = std::make_unique<RawHttpClient>(port, sourceAddress);
    const int bytes = 256 * 1024;
    ::setsockopt(client->descriptor(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    return client;
}

// How many TCP connections over IPv4 wait in TIME-WAIT with `port` as
// their local port.
int timeWaitOn(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray local = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    int waiting = 0;
    // "sl local_address rem_address st ...": 06 is TIME-WAIT.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields.at(1).endsWith(local) && fields.at(3) == "06")
            ++waiting;
    }
    return waiting;
}

// True once the service has read all the client sent it so far: the
// client's socket has nothing left to send (looked at first, as a large
// body waits there while the service reads), and the service's end of the
// connection holds nothing unread.
bool readByService(int servicePort, const RawHttpClient &client)
{
    int unsent = 0;
    if (::ioctl(client.descriptor(), SIOCOUTQ, &unsent) != 0 || unsent != 0)
        return false;
    sockaddr_in own {};
    socklen_t size = sizeof own;
    if (::getsockname(client.descriptor(), reinterpret_cast<sockaddr *>(&own), &size) != 0)
        return false;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const auto hexPort
        = [](int port) { return ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0'); };
    // "sl local_address rem_address st tx_queue:rx_queue ..."
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 4 && fields.at(1).endsWith(hexPort(servicePort))
            && fields.at(2).endsWith(hexPort(ntohs(own.sin_port))))
            return fields.at(4).split(':').value(1).toLongLong(nullptr, 16) == 0;
    }
    return false;
}

// True once the service has reset the connection, read or not.
bool reset(const RawHttpClient &client)
{
    tcp_info info {};
    socklen_t size = sizeof info;
    return ::getsockopt(client.descriptor(), IPPROTO_TCP, TCP_INFO, &info, &size) == 0
        && info.tcpi_state == TCP_CLOSE;
}

// The bytes of the reply's body read to its end; -1 when it ends early.
// The client reads at full speed from now on.
qint64 wholeBodySize(RawHttpClient &client)
{
    const int bytes = 8 * 1024 * 1024;
    ::setsockopt(client.descriptor(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    const QByteArray reply = client.readReply();
    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    return headEnd < 0 ? -1 : reply.size() - headEnd - 4;
}

// A new commodity with a photo of `bytes`, as a multipart form.
QByteArray rawPhotoUpload(const QString &token, int bytes)
{
    const QByteArray boundary = "nilar-photo";
    QByteArray body = "--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"photo.jpg\"\r\n"
          "Content-Type: image/jpg\r\n\r\n"
        + QByteArray(bytes, 'p') + "\r\n";
    const std::pair<QByteArray, QByteArray> fields[]
        = { { "name", "پیچ" }, { "unit", "عدد" }, { "sellPrice", "5" } };
    for (const auto &[name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
            + "\r\n";
    body += "--" + boundary + "--\r\n";
    return rawRequest("POST", "commodity", token, "multipart/form-data; boundary=" + boundary, body);
}

// Reads the reply at a steady `bytesPerSecond` until it is whole, the
// connection ends, or a minute passes; what came.
QByteArray readSteadily(RawHttpClient &client, double bytesPerSecond)
{
    QByteArray got;
    qint64 whole = -1;
    QElapsedTimer clock;
    clock.start();
    QDeadlineTimer deadline(std::chrono::minutes(1));
    std::vector<char> piece(8 * 1024);
    while (!deadline.hasExpired() && (whole < 0 || got.size() < whole)) {
        // Ahead of the pace: wait for it before taking more.
        const qint64 dueMillis = qint64(double(got.size()) / bytesPerSecond * 1000);
        if (dueMillis > clock.elapsed())
            std::this_thread::sleep_for(std::chrono::milliseconds(dueMillis - clock.elapsed()));
        if (!client.readable(1000))
            continue;
        const ssize_t n = ::recv(client.descriptor(), piece.data(), piece.size(), 0);
        if (n <= 0)
            break;
        got.append(piece.data(), n);
        const qsizetype headEnd = got.indexOf("\r\n\r\n");
        if (whole < 0 && headEnd >= 0) {
            const qsizetype length = got.indexOf("Content-Length: ") + 16;
            whole = headEnd + 4 + got.mid(length, got.indexOf('\r', length) - length).toLongLong();
        }
    }
    return got;
}

} // namespace

class ServiceConnectionsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void anAddressHoldsAFewConnections();
    void theLongestIdleConnectionGivesWay();
    void aSignedInUserIsServedFromAFloodedAddress();
    void aStalledRequestGivesWayToANewcomer();
    void aClientThatReadsNothingIsReset();
    void aSlowReaderKeepsItsReply();
    void slowReadersShareABudget();
    void repliesHeldForSlowReadersStayWithinTheBudget();
    void requestBodiesStayWithinTheirBudget();
    void declaredBodiesHoldNothing();
    void aStalledBodyGivesWayToAnUpload();
    void queuedBodiesLeaveRoomForAnUpload();
    void whatBodiesBecomeStaysBounded_data();
    void whatBodiesBecomeStaysBounded();
    void unfinishedHeadsStayWithinTheBudget();
    void readersOfALargeRecordKeepTheirReplies();
    void theDescriptorLimitIsRaised();
    void restartsOnItsPortWhileOldConnectionsLinger();

private:
    bool start(std::initializer_list<std::pair<const char *, int>> settings);
    // A user with a commodity whose photo is `bytes` long; its path.
    QByteArray largePhoto(int bytes);
    // A user whose record holds ten of the largest invoices (several MB);
    // its session, or none.
    QString largeRecord(const QString &phone);

    std::unique_ptr<ServiceFixture> m_service;
    QString m_token;
};

void ServiceConnectionsTest::cleanupTestCase()
{
    for (const char *name : settingNames)
        qunsetenv(name);
}

bool ServiceConnectionsTest::start(std::initializer_list<std::pair<const char *, int>> settings)
{
    for (const char *name : settingNames)
        qunsetenv(name);
    for (const auto &[name, value] : settings)
        qputenv(name, QByteArray::number(value));
    m_service = std::make_unique<ServiceFixture>();
    return m_service->start();
}

QByteArray ServiceConnectionsTest::largePhoto(int bytes)
{
    m_token = m_service->createUser(
        QStringLiteral("09150000001"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    httplib::Client client("127.0.0.1", m_service->baseAddress().port());
    client.set_read_timeout(60);
    const httplib::MultipartFormDataItems form {
        { "image", std::string(std::size_t(bytes), 'p'), "photo.jpg", "image/jpg" },
        { "name", "پیچ", "", "" },
        { "unit", "عدد", "", "" },
        { "sellPrice", "5", "", "" },
    };
    const auto reply
        = client.Post("/ac/commodity", { { "Authorization", "Bearer " + m_token.toStdString() } }, form);
    if (!reply || reply->status != 200)
        return {};
    const QJsonObject made = QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
    return "/ac/commodity/" + made.value("imageId").toString().toUtf8()
        + made.value("imageType").toString().toUtf8();
}

// At what an address may hold, a newcomer from it is served in place of
// its connection idle longest; the others go on.
QString ServiceConnectionsTest::largeRecord(const QString &phone)
{
    const QString token = m_service->createUser(phone, QStringLiteral("secret1"), QStringLiteral("مینا"));
    if (token.isEmpty())
        return {};
    const QString book = m_service
                             ->postJson(QStringLiteral("book"),
                                 { { "name", "دفتر" }, { "description", "" }, { "currency", "ریال" } }, token)
                             .json.value("id")
                             .toString();
    const QString party = m_service
                              ->postJson(QStringLiteral("accountParty"),
                                  { { "name", "حسن" }, { "bookId", book }, { "phoneNumber", "" } }, token)
                              .json.value("id")
                              .toString();
    const QString commodity = m_service
                                  ->postJson(QStringLiteral("commodity"),
                                      { { "name", "پیچ" }, { "unit", "عدد" }, { "sellPrice", 5 } }, token)
                                  .json.value("id")
                                  .toString();
    if (book.isEmpty() || party.isEmpty() || commodity.isEmpty())
        return {};
    const QByteArray invoice = rawLargestInvoice(token, book, party, commodity);
    RawHttpClient client(m_service->baseAddress().port());
    for (int i = 0; i < 10; ++i) {
        if (timedCall(client, invoice).first != 200)
            return {};
    }
    return token;
}

void ServiceConnectionsTest::anAddressHoldsAFewConnections()
{
    QVERIFY(start(
        { { "NILAR_SERVICE_CONNECTIONS_PER_ADDRESS", 8 }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int port = m_service->baseAddress().port();
    const auto held = keptAlive(port, 8, m_service->processId());
    QCOMPARE(held.size(), std::size_t(8));
    RawHttpClient ninth(port);
    QVERIFY(roundTrip(ninth));
    QTRY_VERIFY_WITH_TIMEOUT(held.front()->closedByPeer(), 2000);
    for (std::size_t i = 1; i < held.size(); ++i)
        QVERIFY(roundTrip(*held[i]));
    QVERIFY(roundTrip(ninth));
}

void ServiceConnectionsTest::theLongestIdleConnectionGivesWay()
{
    QVERIFY(start({ { "NILAR_SERVICE_CONNECTIONS", 8 }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int port = m_service->baseAddress().port();
    const auto idle = keptAlive(port, 8, m_service->processId());
    QCOMPARE(idle.size(), std::size_t(8));
    RawHttpClient newcomer(port);
    QVERIFY(roundTrip(newcomer));
    // The first was closed when the newcomer came, long before it would
    // have timed out; the others go on.
    QTRY_VERIFY_WITH_TIMEOUT(idle.front()->closedByPeer(), 2000);
    for (std::size_t i = 1; i < idle.size(); ++i)
        QVERIFY(roundTrip(*idle[i]));
}

// Connections from the user's own address (an office, a carrier's NAT)
// fill what it may hold, each sending logins for made-up phones as fast as
// they are answered. The signed-in user's calls from that address are
// served all the same: a flooding connection makes room for the user's.
void ServiceConnectionsTest::aSignedInUserIsServedFromAFloodedAddress()
{
    constexpr int cap = 8;
    QVERIFY(start(
        { { "NILAR_SERVICE_CONNECTIONS_PER_ADDRESS", cap }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const QString token = m_service->createUser(
        QStringLiteral("09150000007"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!token.isEmpty());
    const int port = m_service->baseAddress().port();
    std::atomic<bool> stop = false;
    std::atomic<int> answered = 0;
    std::vector<std::thread> flood;
    const auto stopFlood = qScopeGuard([&] {
        stop = true;
        for (auto &thread : flood)
            thread.join();
    });
    for (int c = 0; c < cap; ++c) {
        flood.emplace_back([&, c] {
            auto client = std::make_unique<RawHttpClient>(port);
            for (int i = 0; i < 100000 && !stop; ++i) {
                const QByteArray phone
                    = "0915" + QByteArray::number(c) + QByteArray::number(i).rightJustified(6, '0');
                if (!client->connected() || !client->send(rawLogin(phone, "guess-1"))
                    || !client->readable(15000) || client->readReply().isEmpty()) {
                    client = std::make_unique<RawHttpClient>(port);
                    continue;
                }
                ++answered;
            }
        });
    }
    QTRY_VERIFY(answered >= 4 * cap);

    constexpr int calls = 40;
    int served = 0;
    std::unique_ptr<RawHttpClient> user;
    for (int i = 0; i < calls; ++i) {
        if (!user || !user->connected())
            user = std::make_unique<RawHttpClient>(port);
        const QByteArray call = i % 2 ? rawRequest("GET", "users", token)
                                      : rawRequest("PATCH", "user", token, "application/json",
                                          R"({"name":"مینا )" + QByteArray::number(i) + R"("})");
        const auto [status, taken] = timedCall(*user, call);
        if (status == 200)
            ++served;
        else
            user.reset();
    }
    qInfo("the user's calls from the flooded address: %d of %d served", served, calls);
    QVERIFY2(
        served >= calls * 95 / 100, qPrintable(QStringLiteral("%1 of %2 served").arg(served).arg(calls)));
}

// The connections fill the cap, each part-way through a request it sends
// no more of for now: half have sent a byte, half nearly all of their
// headers. Newcomers, which send as much, are served all the same: each
// closes the connection that has sent least for its time, one that sent a
// byte, and the others finish their requests.
void ServiceConnectionsTest::aStalledRequestGivesWayToANewcomer()
{
    constexpr int cap = 8;
    QVERIFY(start({ { "NILAR_SERVICE_CONNECTIONS", cap }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int port = m_service->baseAddress().port();
    const QByteArray head
        = "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + QByteArray(1000, 'x') + "\r\n";
    std::vector<std::unique_ptr<RawHttpClient>> aByte;
    std::vector<std::unique_ptr<RawHttpClient>> nearlyAll;
    for (int i = 0; i < cap / 2; ++i) {
        aByte.push_back(std::make_unique<RawHttpClient>(port));
        QVERIFY(aByte.back()->send(head.left(1)));
        nearlyAll.push_back(std::make_unique<RawHttpClient>(port));
        QVERIFY(nearlyAll.back()->send(head));
    }
    for (const auto *clients : { &aByte, &nearlyAll }) {
        for (const auto &client : *clients)
            QTRY_VERIFY(readByService(port, *client));
    }

    for (int i = 0; i < cap / 2; ++i) {
        nearlyAll.push_back(std::make_unique<RawHttpClient>(port));
        QVERIFY(nearlyAll.back()->send(head));
        QTRY_VERIFY2(
            readByService(port, *nearlyAll.back()), qPrintable(QStringLiteral("newcomer %1").arg(i + 1)));
    }
    for (const auto &client : aByte)
        QTRY_VERIFY_WITH_TIMEOUT(client->closedByPeer(), 2000);
    for (const auto &client : nearlyAll) {
        QVERIFY(client->send("\r\n"));
        QVERIFY(client->readable(15000));
        QVERIFY(client->readReply().startsWith("HTTP/1.1 401"));
    }
}

void ServiceConnectionsTest::aClientThatReadsNothingIsReset()
{
    QVERIFY(start({ { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 1 } }));
    const QByteArray photo = largePhoto(8 * 1024 * 1024);
    QVERIFY(!photo.isEmpty());
    const auto client = slowReader(m_service->baseAddress().port());
    QVERIFY(client->send("GET " + photo + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + m_token.toUtf8() + "\r\n\r\n"));
    QVERIFY(client->readable(30000));
    QTRY_VERIFY_WITH_TIMEOUT(reset(*client), 30000);
    // The service itself goes on.
    RawHttpClient other(m_service->baseAddress().port());
    QVERIFY(roundTrip(other));
}

// A client on a slow link reads a photo larger than the socket's buffers at a
// steady pace. The socket has room again only once a third of its buffer
// has gone, which takes this reader longer than the keep-alive time, yet
// the client reads all along: it gets the photo whole.
void ServiceConnectionsTest::aSlowReaderKeepsItsReply()
{
    QVERIFY(start({ { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 1 } }));
    const int photoBytes = 5 * 512 * 1024;
    const QByteArray photo = largePhoto(photoBytes);
    QVERIFY(!photo.isEmpty());
    RawHttpClient client(m_service->baseAddress().port());
    const int bytes = 32 * 1024;
    ::setsockopt(client.descriptor(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    QVERIFY(client.send("GET " + photo + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + m_token.toUtf8() + "\r\n\r\n"));
    const QByteArray reply = readSteadily(client, 320 * 1000);
    QVERIFY(reply.startsWith("HTTP/1.1 200"));
    QCOMPARE(reply.size() - reply.indexOf("\r\n\r\n") - 4, qsizetype(photoBytes));
}

// Three clients that do not read ask for a 9.5 MiB photo in turn. The
// service's socket takes up to 2 MiB of each and the client's 0.5 MiB, but
// the service keeps each reply whole until it is read, 9.5 MiB of the
// 20 MiB budget: the third is one too many, and the first, whose client
// has read least recently, is dropped.
void ServiceConnectionsTest::slowReadersShareABudget()
{
    QVERIFY(start({ { "NILAR_SERVICE_UNSENT_REPLY_MIB", 20 }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int photoBytes = 19 * 512 * 1024;
    const QByteArray photo = largePhoto(photoBytes);
    QVERIFY(!photo.isEmpty());
    const QByteArray request = "GET " + photo + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + m_token.toUtf8() + "\r\n\r\n";
    std::vector<std::unique_ptr<RawHttpClient>> readers;
    for (int i = 0; i < 3; ++i) {
        readers.push_back(slowReader(m_service->baseAddress().port()));
        QVERIFY(readers.back()->send(request));
        QVERIFY(readers.back()->readable(30000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(reset(*readers[0]), 10000);
    QVERIFY(!reset(*readers[1]));
    QCOMPARE(wholeBodySize(*readers[1]), qint64(photoBytes));
    QCOMPARE(wholeBodySize(*readers[2]), qint64(photoBytes));
}

// Clients from many addresses ask for a 3 MiB photo and read none of it.
// Their sockets take most of each reply at once, but what the service
// keeps of the replies, in all, stays within the budget however many there
// are.
void ServiceConnectionsTest::repliesHeldForSlowReadersStayWithinTheBudget()
{
    constexpr int budgetMiB = 16;
    constexpr int readerCount = 40;
    QVERIFY(start(
        { { "NILAR_SERVICE_UNSENT_REPLY_MIB", budgetMiB }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int photoBytes = 3 * 1024 * 1024;
    const QByteArray photo = largePhoto(photoBytes);
    QVERIFY(!photo.isEmpty());
    const QByteArray request = "GET " + photo + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + m_token.toUtf8() + "\r\n\r\n";
    const int port = m_service->baseAddress().port();
    RawHttpClient first(port);
    QVERIFY(first.send(request));
    QCOMPARE(wholeBodySize(first), qint64(photoBytes));
    const double before = memoryMiB(m_service->processId(), "VmRSS");

    std::vector<std::unique_ptr<RawHttpClient>> readers;
    for (int i = 0; i < readerCount; ++i) {
        const QByteArray address = "127.0.0." + QByteArray::number(2 + i);
        auto reader = std::make_unique<RawHttpClient>(port, address.constData());
        const int bytes = 256 * 1024;
        ::setsockopt(reader->descriptor(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        QVERIFY(reader->send(request));
        QVERIFY(reader->readable(30000));
        readers.push_back(std::move(reader));
    }
    // The last reply's first bytes have come: every reply is made.
    const double held = memoryMiB(m_service->processId(), "VmRSS") - before;
    qInfo("service memory: %.0f MiB before the slow readers, %.0f MiB more with %d of them", before, held,
        readerCount);
    QVERIFY2(held < 2 * budgetMiB, qPrintable(QStringLiteral("%1 MiB held").arg(held)));
    // The service goes on for a reader that reads.
    RawHttpClient last(port);
    QVERIFY(last.send(request));
    QCOMPARE(wholeBodySize(last), qint64(photoBytes));
}

// One address sends large bodies on many connections at once, each a text
// far longer than its field takes. The bodies the service holds, and what
// it makes of them, stay within a bound of their own, and the address's
// extra bodies are turned away as busy; another user is served meanwhile.
void ServiceConnectionsTest::requestBodiesStayWithinTheirBudget()
{
    constexpr int connections = 8;
    QVERIFY(start({}));
    const QString token = m_service->createUser(
        QStringLiteral("09150000002"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!token.isEmpty());
    const int port = m_service->baseAddress().port();
    const double before = memoryMiB(m_service->processId(), "VmHWM");

    const QByteArray body = "{\"name\":\"" + QByteArray(4 * 1024 * 1024, 'a') + "\"}";
    const QByteArray request
        = "PATCH /ac/user HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
          "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    std::atomic<int> tooLong = 0;
    std::atomic<int> busy = 0;
    std::vector<std::thread> senders;
    for (int i = 0; i < connections; ++i) {
        senders.emplace_back([&] {
            RawHttpClient client(port, "127.0.0.2");
            client.send(request);
            const QByteArray reply = client.readable(30000) ? client.readReply() : QByteArray();
            if (reply.startsWith("HTTP/1.1 400"))
                ++tooLong;
            else if (reply.startsWith("HTTP/1.1 503"))
                ++busy;
        });
    }
    const auto login = m_service->postJson(
        QStringLiteral("users/login"), { { "phoneNumber", "09150000002" }, { "password", "secret1" } });
    for (auto &sender : senders)
        sender.join();
    QCOMPARE(login.status, 200);
    const double peak = memoryMiB(m_service->processId(), "VmHWM") - before;
    qInfo("service peak memory: %.0f MiB before, %.0f MiB more with %d bodies of 4 MiB", before, peak,
        connections);
    QCOMPARE(tooLong + busy, connections);
    QVERIFY(tooLong > 0);
    QVERIFY2(peak < 100, qPrintable(QStringLiteral("%1 MiB more at the peak").arg(peak)));
}

// Five connections from five addresses send the head of a request with a
// body of nearly the largest size, and nothing more. They have sent next to
// nothing, so they hold next to nothing: a user's login and edit go on as
// before, in about the time they took before.
void ServiceConnectionsTest::declaredBodiesHoldNothing()
{
    QVERIFY(start({ { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const QString phone = QStringLiteral("09150000003");
    const QString token = m_service->createUser(phone, QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!token.isEmpty());
    const int port = m_service->baseAddress().port();
    const QByteArray login
        = jsonCall("POST", "users/login", R"({"phoneNumber":"09150000003","password":"secret1"})");
    int edits = 0;
    const auto measure = [&](QList<double> &millis) {
        for (int i = 0; i < 3; ++i) {
            for (const QByteArray &call : { login,
                     jsonCall("PATCH", "user", R"({"name":"مینا )" + QByteArray::number(++edits) + R"("})",
                         token) }) {
                const auto [status, taken] = timedCall(port, call);
                QCOMPARE(status, 200);
                millis.append(taken);
            }
        }
    };
    QList<double> before;
    measure(before);
    if (QTest::currentTestFailed())
        return;

    std::vector<std::unique_ptr<RawHttpClient>> holders;
    for (int i = 0; i < 5; ++i) {
        const QByteArray address = "127.0.0." + QByteArray::number(2 + i);
        holders.push_back(std::make_unique<RawHttpClient>(port, address.constData()));
        QVERIFY(holders.back()->send("POST /ac/users/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                     "Content-Type: application/json\r\nContent-Length: "
            + QByteArray::number(i < 4 ? 10000000 : 1943040) + "\r\n\r\n"));
    }
    QTRY_VERIFY(readOrClosed(port, holders));
    QList<double> held;
    measure(held);
    qInfo("the user's calls: %.1f ms before the five heads, %.1f ms beside them (medians)", median(before),
        median(held));
    QVERIFY2(median(held) < median(before) + 500, qPrintable(QStringLiteral("%1 ms").arg(median(held))));
    for (const auto &holder : holders)
        QVERIFY(!holder->closedByPeer());
}

// A client sends most of a large body and stalls. A user's upload that
// finds the budget full is served once that client has sent nothing for a
// while: the stalled body is turned away as busy, not the one still coming.
void ServiceConnectionsTest::aStalledBodyGivesWayToAnUpload()
{
    QVERIFY(start({ { "NILAR_SERVICE_REQUEST_BODY_MIB", 12 }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const QString token = m_service->createUser(
        QStringLiteral("09150000004"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!token.isEmpty());
    const int port = m_service->baseAddress().port();
    RawHttpClient stalled(port, "127.0.0.2");
    QVERIFY(stalled.send("PATCH /ac/user HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                         "Content-Length: 10000000\r\n\r\n{\"name\":\""
        + QByteArray(9000000, 'a')));
    QTRY_VERIFY(readByService(port, stalled));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60);
    const httplib::MultipartFormDataItems form {
        { "image", std::string(std::size_t(4) << 20, 'p'), "photo.jpg", "image/jpg" },
        { "name", "پیچ", "", "" },
        { "unit", "عدد", "", "" },
        { "sellPrice", "5", "", "" },
    };
    const httplib::Headers authorization { { "Authorization", "Bearer " + token.toStdString() } };
    // Tried again while the service is busy, as the app would.
    int tries = 0;
    const auto upload = [&] {
        ++tries;
        const auto reply = client.Post("/ac/commodity", authorization, form);
        return reply ? reply->status : 0;
    };
    bool served = false;
    QTRY_VERIFY_WITH_TIMEOUT(served || (served = upload() == 200), 10000);
    qInfo("the upload was served at try %d", tries);
    // The stalled client is told the service is busy.
    QVERIFY(stalled.readable(15000));
    QVERIFY(stalled.readReply().startsWith("HTTP/1.1 503"));
}

// A signed-in client sends, from four addresses, photos of nearly the
// largest size, each whole at once, queued behind its own slow fetches of
// its record. Another user's photo upload, sent while they wait, is served
// at its first try.
void ServiceConnectionsTest::queuedBodiesLeaveRoomForAnUpload()
{
    QVERIFY(start({ { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const QString crowd = largeRecord(QStringLiteral("09150000008"));
    QVERIFY(!crowd.isEmpty());
    const QString user = m_service->createUser(
        QStringLiteral("09150000009"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!user.isEmpty());
    const int port = m_service->baseAddress().port();
    const auto address = [](int i) { return "127.0.0." + QByteArray::number(2 + i % 4); };
    std::vector<std::unique_ptr<RawHttpClient>> fetching;
    for (int i = 0; i < 16; ++i) {
        fetching.push_back(std::make_unique<RawHttpClient>(port, address(i).constData()));
        QVERIFY(fetching.back()->send(rawRequest("GET", "users", crowd)));
    }
    std::vector<std::unique_ptr<RawHttpClient>> uploading;
    const QByteArray photo = rawPhotoUpload(crowd, 9900000);
    for (int i = 0; i < 4; ++i) {
        uploading.push_back(std::make_unique<RawHttpClient>(port, address(i).constData()));
        QVERIFY(uploading.back()->send(photo));
    }
    QTRY_VERIFY(readOrClosed(port, uploading));
    const auto answered = std::count_if(
        uploading.begin(), uploading.end(), [](const auto &client) { return client->readable(0); });

    RawHttpClient own(port, "127.0.0.6");
    const auto [status, taken] = timedCall(own, rawPhotoUpload(user, 4 * 1024 * 1024));
    qInfo("the user's upload beside the queued photos: %d in %.0f ms (%d of the 4 photos answered by then)",
        status, taken, int(answered));
    QCOMPARE(status, 200);
}

// Bodies of nearly the largest size that become far more when parsed, sent
// at once from four addresses within the budget of requests: goods lines,
// far more than an invoice may hold, and a login of nested values. What the
// service makes of them stays within a bound, each is refused, and the
// memory goes back once they are done.
void ServiceConnectionsTest::whatBodiesBecomeStaysBounded_data()
{
    QTest::addColumn<bool>("goodsLines"); // or else nested values
    QTest::newRow("goods lines") << true;
    QTest::newRow("nested values") << false;
}

void ServiceConnectionsTest::whatBodiesBecomeStaysBounded()
{
    QFETCH(bool, goodsLines);
    QVERIFY(start({}));
    const int port = m_service->baseAddress().port();
    // One sender each: a user's complete requests hold its share at most.
    QList<QByteArray> requests;
    if (goodsLines) {
        const QByteArray line = R"({"id":"c0123456789abcdef0123456","amount":1,"price":5},)";
        QByteArray lines = "[" + line.repeated(9600000 / line.size());
        lines.back() = ']';
        const QByteArray boundary = "nilar-lines";
        QByteArray body;
        const std::pair<QByteArray, QByteArray> fields[]
            = { { "ioType", "out" }, { "accountParty", "p" }, { "cost", "5" },
                  { "date", "2024-02-01T10:00:00.000" }, { "book", "b" }, { "commodities", lines } };
        for (const auto &[name, value] : fields)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n"
                + value + "\r\n";
        body += "--" + boundary + "--\r\n";
        for (int i = 0; i < 4; ++i) {
            const QString token = m_service->createUser(
                QStringLiteral("0915000005%1").arg(i), QStringLiteral("secret1"), QStringLiteral("مینا"));
            QVERIFY(!token.isEmpty());
            requests.append(rawRequest(
                "POST", "book/transaction", token, "multipart/form-data; boundary=" + boundary, body));
        }
    } else {
        requests.fill(jsonCall("POST", "users/login",
                          R"({"phoneNumber":[)" + QByteArray("[0],").repeated(2400000)
                              + R"([0]],"password":"secret1"})"),
            4);
    }
    const qsizetype requestSize = requests.front().size();
    const double rssBefore = memoryMiB(m_service->processId(), "VmRSS");
    const double peakBefore = memoryMiB(m_service->processId(), "VmHWM");

    std::atomic<int> refused = 0;
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i) {
        senders.emplace_back([&, i] {
            const QByteArray address = "127.0.0." + QByteArray::number(2 + i);
            RawHttpClient client(port, address.constData());
            client.send(requests.at(i));
            if (client.readable(60000) && client.readReply().startsWith("HTTP/1.1 400"))
                ++refused;
        });
    }
    for (auto &sender : senders)
        sender.join();
    const double peak = memoryMiB(m_service->processId(), "VmHWM") - peakBefore;
    qInfo("service memory: %.0f MiB more at the peak with four bodies of %.1f MB", peak,
        double(requestSize) / 1e6);
    QCOMPARE(refused.load(), 4);
    QVERIFY2(peak < 160, qPrintable(QStringLiteral("%1 MiB more at the peak").arg(peak)));
    double settled = 0;
    QTRY_VERIFY_WITH_TIMEOUT((settled = memoryMiB(m_service->processId(), "VmRSS") - rssBefore) < 32, 10000);
    qInfo("%.0f MiB more once they are done", settled);
}

// Many clients from many addresses each send most of a long head and
// stall. What their heads hold stays within the budget: the ones that have
// sent least lately are closed, a user is served meanwhile, and the memory
// goes back once they leave.
void ServiceConnectionsTest::unfinishedHeadsStayWithinTheBudget()
{
    constexpr int addresses = 40;
    constexpr int perAddress = 50;
    rlimit own {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max < addresses * perAddress + 256)
        QSKIP("too few file descriptors for the clients");
    rlimit raised = own;
    raised.rlim_cur = own.rlim_max;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &raised), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &own); });

    QVERIFY(start({ { "NILAR_SERVICE_REQUEST_BODY_MIB", 8 }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int port = m_service->baseAddress().port();
    QByteArray head = "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    while (head.size() < 55 * 1024)
        head += "X-Filler: " + QByteArray(4000, 'f') + "\r\n";
    const double rssBefore = memoryMiB(m_service->processId(), "VmRSS");
    const double peakBefore = memoryMiB(m_service->processId(), "VmHWM");

    std::vector<std::unique_ptr<RawHttpClient>> clients;
    for (int a = 0; a < addresses; ++a) {
        const QByteArray address = "127.0.1." + QByteArray::number(1 + a);
        for (int c = 0; c < perAddress; ++c) {
            clients.push_back(std::make_unique<RawHttpClient>(port, address.constData()));
            clients.back()->send(head);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(readOrClosed(port, clients), 30000);
    RawHttpClient user(port);
    QVERIFY(roundTrip(user));
    const double peak = memoryMiB(m_service->processId(), "VmHWM") - peakBefore;
    qInfo("service memory: %.0f MiB more at the peak with %d unfinished heads of 55 KB", peak,
        addresses * perAddress);
    QVERIFY2(peak < 48, qPrintable(QStringLiteral("%1 MiB more at the peak").arg(peak)));
    clients.clear();
    double settled = 0;
    QTRY_VERIFY_WITH_TIMEOUT((settled = memoryMiB(m_service->processId(), "VmRSS") - rssBefore) < 24, 10000);
    qInfo("%.0f MiB more once they left", settled);
}

// Eight clients over two addresses fetch a user's record of several
// megabytes at once, each reading its reply as it comes. The records being
// built and sent share the budget of replies: one that finds no room is
// refused as busy before it is built, and every reply begun reaches its
// client whole; none is cut off for want of room.
void ServiceConnectionsTest::readersOfALargeRecordKeepTheirReplies()
{
    constexpr int budgetMiB = 16;
    constexpr int readers = 8;
    QVERIFY(start(
        { { "NILAR_SERVICE_UNSENT_REPLY_MIB", budgetMiB }, { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const QString token = largeRecord(QStringLiteral("09150000006"));
    QVERIFY(!token.isEmpty());
    httplib::Client client("127.0.0.1", m_service->baseAddress().port());
    client.set_read_timeout(60);
    const httplib::Headers authorization { { "Authorization", "Bearer " + token.toStdString() } };
    const auto record = client.Get("/ac/users", authorization);
    QVERIFY(record && record->status == 200);
    const double rssBefore = memoryMiB(m_service->processId(), "VmRSS");

    const QByteArray fetch
        = "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toUtf8() + "\r\n\r\n";
    // The readers take turns, each a piece of its reply at a time, so that
    // the replies are on their way together while every client reads.
    struct Reader {
        std::unique_ptr<RawHttpClient> client;
        QByteArray got;
        bool ended = false;
    };
    std::vector<Reader> fetching;
    for (int i = 0; i < readers; ++i) {
        Reader reader { slowReader(m_service->baseAddress().port(), i % 2 ? "127.0.0.2" : "127.0.0.3"), {} };
        QVERIFY(reader.client->send(fetch));
        fetching.push_back(std::move(reader));
    }
    const auto complete = [](const QByteArray &reply) {
        const qsizetype headEnd = reply.indexOf("\r\n\r\n");
        const qsizetype length = headEnd < 0 ? -1 : reply.indexOf("Content-Length: ") + 16;
        return headEnd >= 0 && length >= 16
            && reply.size()
            >= headEnd + 4 + reply.mid(length, reply.indexOf('\r', length) - length).toLongLong();
    };
    QDeadlineTimer deadline(std::chrono::seconds(60));
    std::vector<char> piece(64 * 1024);
    while (!deadline.hasExpired() && std::any_of(fetching.begin(), fetching.end(), [](const Reader &reader) {
        return !reader.ended;
    })) {
        for (Reader &reader : fetching) {
            if (reader.ended || !reader.client->readable(10))
                continue;
            const ssize_t n = ::recv(reader.client->descriptor(), piece.data(), piece.size(), MSG_DONTWAIT);
            if (n > 0)
                reader.got.append(piece.data(), n);
            reader.ended = n == 0 || (n < 0 && errno != EAGAIN) || complete(reader.got);
        }
    }
    int whole = 0;
    int busy = 0;
    int cut = 0;
    for (const Reader &reader : fetching) {
        if (reader.got.startsWith("HTTP/1.1 200")
            && reader.got.endsWith(QByteArray::fromStdString(record->body)))
            ++whole;
        else if (reader.got.startsWith("HTTP/1.1 503") && complete(reader.got))
            ++busy;
        else
            ++cut;
    }
    const double grown = memoryMiB(m_service->processId(), "VmHWM") - rssBefore;
    qInfo("a record of %.1f MB fetched by %d readers at once: %d whole, %d busy, %d cut off; the peak %.0f "
          "MiB above the memory before",
        double(record->body.size()) / 1e6, readers, whole, busy, cut, grown);
    QCOMPARE(cut, 0);
    QVERIFY(whole > 0);
    // The budget, and what building one record takes besides.
    QVERIFY2(grown < budgetMiB + 40, qPrintable(QStringLiteral("%1 MiB more at the peak").arg(grown)));

    // A record that may take more room than the whole budget (its room is
    // counted at about twice its size) is still built, when nothing else is on
    // its way.
    qputenv("NILAR_SERVICE_UNSENT_REPLY_MIB", "8");
    QVERIFY(m_service->restart());
    httplib::Client again("127.0.0.1", m_service->baseAddress().port());
    again.set_read_timeout(60);
    const auto alone = again.Get("/ac/users", authorization);
    QVERIFY(alone && alone->status == 200);
    QCOMPARE(alone->body.size(), record->body.size());
}

void ServiceConnectionsTest::theDescriptorLimitIsRaised()
{
    rlimit own {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max <= 256)
        QSKIP("the hard limit leaves nothing to raise");
    // The service starts with a low soft limit of its parent's.
    rlimit low = own;
    low.rlim_cur = 256;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const bool started = start({});
    ::setrlimit(RLIMIT_NOFILE, &own);
    QVERIFY(started);

    QFile limits(QStringLiteral("/proc/%1/limits").arg(m_service->processId()));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    QByteArray line;
    for (const QByteArray &candidate : limits.readAll().split('\n')) {
        if (candidate.startsWith("Max open files"))
            line = candidate.mid(14).simplified();
    }
    const QList<QByteArray> values = line.split(' ');
    QVERIFY(values.size() >= 2);
    QCOMPARE(values[0], values[1]);
}

// A service stopped with connections open leaves them in TIME-WAIT on its
// port for a minute; started again on that port, it must come up at once.
void ServiceConnectionsTest::restartsOnItsPortWhileOldConnectionsLinger()
{
    QVERIFY(start({ { "NILAR_SERVICE_KEEP_ALIVE_SECONDS", 60 } }));
    const int port = m_service->baseAddress().port();
    auto held = keptAlive(port, 4, m_service->processId());
    QCOMPARE(held.size(), std::size_t(4));
    m_service->stop();
    // The service closed first: its ends wait once the clients close theirs.
    for (const auto &client : held)
        QTRY_VERIFY(client->closedByPeer());
    held.clear();
    QTRY_VERIFY(timeWaitOn(port) > 0);

    QVERIFY(m_service->start(port));
    QCOMPARE(m_service->baseAddress().port(), port);
    RawHttpClient client(port);
    QVERIFY(roundTrip(client));
}

QTEST_GUILESS_MAIN(ServiceConnectionsTest)
#include "ServiceConnectionsTest.moc"
