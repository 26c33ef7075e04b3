// Another user's delay while a flood comes from K loopback addresses
// (127.0.0.2 and on; K = 0: the user's own address, 127.0.0.1), against the
// same user's calls before the flood, in the same run. Floods: the largest
// invoices posted by one signed-in user, logins for made-up phones, and
// logins for made-up phones to the login's path spelled with escapes. Under
// a login flood, another user also logs in from 127.0.0.1 every half second:
// how many of those succeed, and how long they take against that user's
// logins before the flood. Every loop is bounded and every call gives up
// after a minute (counted as a minute).
//
//   nilar-bench-service-flood [--connections N] [--calls N] [--logins N]
//       [--floods invoices,logins,escaped] [K ...]  (K = -1: the invoice alone)
#include "RawHttpClient.h"
#include "RawRequests.h"
#include "ServiceFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int callMillis = 60000;

QByteArray loginRequest(int connection, int i, const QByteArray &path = "users/login")
{
    return rawLogin("0915" + QByteArray::number(connection).rightJustified(2, '0')
            + QByteArray::number(i).rightJustified(5, '0'),
        "guess-1", path);
}

// The login's path as a client may spell it: each one reaches the login.
const QByteArray escapedLoginPaths[] = { "users/%6Cogin", "users%2Flogin", "%75sers/login" };

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One call on a kept-alive connection, opened again when it went; its time
// in milliseconds, a minute when it got no reply.
double timed(std::unique_ptr<RawHttpClient> &client, int port, const QByteArray &call)
{
    if (!client || !client->connected())
        client = std::make_unique<RawHttpClient>(port);
    QElapsedTimer timer;
    timer.start();
    if (!client->send(call) || !client->readable(callMillis) || client->readReply().isEmpty()) {
        client.reset();
        return callMillis;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Connections spread over K addresses, each sending its next call as soon
// as the last is answered, until stopped or a bounded number of calls.
class Flood {
public:
    template <class MakeCall>
    Flood(int port, int connections, int addresses, MakeCall makeCall)
    {
        // On the user's own address, room is left for the user's own
        // connections within what one address may open.
        const int opened = addresses == 0 ? std::min(connections, 62) : connections;
        for (int c = 0; c < opened; ++c) {
            const QByteArray address
                = addresses == 0 ? "127.0.0.1" : "127.0.0." + QByteArray::number(2 + c % addresses);
            m_threads.emplace_back([this, port, c, address, makeCall] {
                auto client = std::make_unique<RawHttpClient>(port, address.constData());
                for (int i = 0; i < 100000 && !m_stop; ++i) {
                    if (!client->connected())
                        client = std::make_unique<RawHttpClient>(port, address.constData());
                    if (!client->send(makeCall(c, i)) || !client->readable(callMillis)
                        || client->readReply().isEmpty()) {
                        client.reset(new RawHttpClient(port, address.constData()));
                        continue;
                    }
                    ++m_answered;
                }
            });
        }
    }
    ~Flood()
    {
        m_stop = true;
        for (auto &thread : m_threads)
            thread.join();
    }
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    // Under way: a call answered for each address, or ten seconds gone.
    void awaitUnderWay(int wanted) const
    {
        const QDeadlineTimer deadline(10000);
        while (m_answered < wanted && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_answered = 0;
    std::vector<std::thread> m_threads;
};

struct World {
    ServiceFixture service;
    int port = 0;
    QString userToken;
    QString floodToken;
    QByteArray userInvoice;
    QByteArray floodInvoice;
};

bool seed(World &world)
{
    if (!world.service.start())
        return false;
    world.port = world.service.baseAddress().port();
    const auto invoiceOf = [&world](const QString &token) {
        const QString book
            = world.service
                  .postJson(QStringLiteral("book"),
                      { { "name", "دفتر" }, { "description", "" }, { "currency", "ریال" } }, token)
                  .json.value("id")
                  .toString();
        const QString party = world.service
                                  .postJson(QStringLiteral("accountParty"),
                                      { { "name", "حسن" }, { "bookId", book }, { "phoneNumber", "" } }, token)
                                  .json.value("id")
                                  .toString();
        const QString commodity = world.service
                                      .postJson(QStringLiteral("commodity"),
                                          { { "name", "پیچ" }, { "unit", "عدد" }, { "sellPrice", 5 } }, token)
                                      .json.value("id")
                                      .toString();
        return rawLargestInvoice(token, book, party, commodity);
    };
    world.userToken = world.service.createUser(
        QStringLiteral("09160000002"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    world.floodToken = world.service.createUser(
        QStringLiteral("09160000001"), QStringLiteral("secret1"), QStringLiteral("انبوه"));
    if (world.userToken.isEmpty() || world.floodToken.isEmpty())
        return false;
    world.userInvoice = invoiceOf(world.userToken);
    world.floodInvoice = invoiceOf(world.floodToken);
    // The user's own record: a few of the largest invoices, 2.6 MB.
    std::unique_ptr<RawHttpClient> seeding;
    std::vector<double> alone;
    for (int i = 0; i < 6; ++i)
        alone.push_back(timed(seeding, world.port, world.userInvoice));
    std::printf("the largest invoice alone: %.1f ms (median of 6)\n", median(alone));
    return true;
}

struct Figures {
    double read = 0;
    double write = 0;
};

Figures measure(World &world, int calls)
{
    static int written = 0;
    std::vector<double> reads;
    std::vector<double> writes;
    std::unique_ptr<RawHttpClient> user;
    for (int i = 0; i < calls; ++i) {
        reads.push_back(timed(user, world.port, rawRequest("GET", "users", world.userToken)));
        const QByteArray body = R"({"name":"مینا )" + QByteArray::number(++written) + R"("})";
        writes.push_back(
            timed(user, world.port, rawRequest("PATCH", "user", world.userToken, "application/json", body)));
    }
    return { median(reads), median(writes) };
}

struct Logins {
    int succeeded = 0;
    int tries = 0;
    double median = 0;
};

// The other user's logins from 127.0.0.1, one every half second (or at once
// when the last took longer), each on a connection of its own.
Logins userLogins(World &world, int tries)
{
    Logins logins;
    std::vector<double> times;
    const QByteArray call = rawLogin("09160000002", "secret1");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < tries; ++i) {
        const qint64 due = qint64(i) * 500;
        if (clock.elapsed() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(due - clock.elapsed()));
        RawHttpClient client(world.port);
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        if (client.send(call) && client.readable(callMillis))
            status = client.readReply().mid(9, 3).toInt();
        times.push_back(status == 0 ? callMillis : double(timer.nsecsElapsed()) / 1e6);
        ++logins.tries;
        if (status == 200)
            ++logins.succeeded;
    }
    logins.median = median(times);
    return logins;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("NILAR_SERVICE_BIN"))
        qputenv("NILAR_SERVICE_BIN", NILAR_SERVICE_BIN_DEFAULT);
    // Logins for made-up phones keep hashing rather than being counted out.
    qputenv("NILAR_SERVICE_CALLS_PER_ADDRESS", "100000000");
    int connections = 64;
    int calls = 7;
    int loginTries = 20;
    QStringList floods = { QStringLiteral("invoices"), QStringLiteral("logins"), QStringLiteral("escaped") };
    std::vector<int> spreads;
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--connections") && i + 1 < arguments.size())
            connections = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--calls") && i + 1 < arguments.size())
            calls = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--logins") && i + 1 < arguments.size())
            loginTries = std::clamp(arguments[++i].toInt(), 1, 200);
        else if (arguments[i] == QLatin1String("--floods") && i + 1 < arguments.size())
            floods = arguments[++i].split(QLatin1Char(','));
        else
            spreads.push_back(arguments[i].toInt());
    }
    if (spreads.empty())
        spreads = { 0, 1, 4, 16, 64 };

    World world;
    if (!seed(world)) {
        std::fprintf(stderr, "the service did not start or seed\n");
        return 1;
    }
    // K = -1: the invoice alone.
    if (spreads == std::vector<int> { -1 })
        return 0;
    const Figures base = measure(world, calls);
    const Logins baseLogins = userLogins(world, std::min(loginTries, 8));
    std::printf(
        "%d connections, %d timed calls each; medians in ms; before any flood: read %.1f, write %.1f, "
        "another user's login %.1f (%d of %d succeeded)\n",
        connections, calls, base.read, base.write, baseLogins.median, baseLogins.succeeded, baseLogins.tries);
    std::printf("%-4s %-34s %12s %12s %16s %14s\n", "K", "flood", "user read", "user write",
        "logins succeeded", "login median");
    const auto row = [&](int k, const char *name, auto makeCall, bool logins) {
        Figures under;
        Logins signIns;
        {
            Flood flood(world.port, connections, k, makeCall);
            flood.awaitUnderWay(std::max(1, std::min(k, connections)));
            under = measure(world, calls);
            if (logins)
                signIns = userLogins(world, loginTries);
        }
        std::printf("%-4d %-34s %12.1f %12.1f", k, name, under.read, under.write);
        if (logins)
            std::printf(" %9d of %-4d %14.1f", signIns.succeeded, signIns.tries, signIns.median);
        std::printf("\n");
        std::fflush(stdout);
    };
    for (const int k : spreads) {
        const QByteArray floodInvoice = world.floodInvoice;
        if (floods.contains(QLatin1String("invoices")))
            row(
                k, "another user's invoices", [floodInvoice](int, int) { return floodInvoice; }, false);
        if (floods.contains(QLatin1String("logins")))
            row(
                k, "logins of made-up phones", [](int c, int i) { return loginRequest(c, i); }, true);
        if (floods.contains(QLatin1String("escaped")))
            row(
                k, "logins of made-up phones, escaped",
                [](int c, int i) { return loginRequest(c, i, escapedLoginPaths[(c + i) % 3]); }, true);
    }
    return 0;
}
