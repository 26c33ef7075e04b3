// A crowd's load leaves a signed-in user served: connections from one
// address or spread over several post the largest invoices, fetch their own
// large record or log in with made-up phones (to the login's path as the app
// spells it, or spelled with escapes), without pause, while a user on
// 127.0.0.1 reads its record, edits its profile and, under a crowd of logins
// from other addresses, logs in, which must succeed. The crowd may be on the
// user's own address, or be the user itself. Each of the user's calls is
// timed against its own figures before the crowd came, in the same run; the
// bounds are loose enough for a loaded machine and far below a wait behind
// the crowd.
// The service's peak memory grows by a bounded amount meanwhile.
#include "RawHttpClient.h"
#include "RawRequests.h"
#include "ServiceFixture.h"
#include "TimedCall.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

namespace {

constexpr int crowd = 16;
constexpr int timedCalls = 8;

// The service's resident memory at its peak, in MiB.
double peakMiB(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

// A login for a made-up phone, the `i`th of a crowd's connection `c`.
QByteArray madeUpLogin(int c, int i, const QByteArray &path = "users/login")
{
    return rawLogin(
        "0917" + QByteArray::number(c).rightJustified(2, '0') + QByteArray::number(i).rightJustified(5, '0'),
        "guess-1", path);
}

// The login's path spelled with escapes, as a client may: each one reaches
// the login.
const QByteArray escapedLoginPaths[] = { "users/%6Cogin", "users%2Flogin", "%75sers/login" };

// Calls sent over and over on connections of their own, spread over
// `addresses` addresses from 127.0.0.2 on (0: the user's own, 127.0.0.1),
// until stopped or after a bounded number of calls.
class Crowd {
public:
    Crowd(int port, int addresses, std::function<QByteArray(int, int)> call)
    {
        for (int c = 0; c < crowd; ++c) {
            const QByteArray address
                = addresses == 0 ? "127.0.0.1" : "127.0.0." + QByteArray::number(2 + c % addresses);
            m_threads.emplace_back([this, port, call, c, address] {
                RawHttpClient client(port, address.constData());
                for (int i = 0; i < 400 && !m_stop && client.connected(); ++i) {
                    if (!client.send(call(c, i)) || !client.readable(60000) || client.readReply().isEmpty())
                        return;
                    ++m_answered;
                }
            });
        }
    }
    ~Crowd()
    {
        m_stop = true;
        for (auto &thread : m_threads)
            thread.join();
    }
    Crowd(const Crowd &) = delete;
    Crowd &operator=(const Crowd &) = delete;

    [[nodiscard]] int answered() const { return m_answered; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_answered = 0;
    std::vector<std::thread> m_threads;
};

} // namespace

class ServiceFairnessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aCrowdLeavesTheUserServed_data();
    void aCrowdLeavesTheUserServed();
};

// What the crowd sends.
// What the crowd sends: with `escapedSession`, the invoices name their
// session with escapes, which the calls read as the plain one.
enum class Load { invoices, escapedSession, ownRecord, logins, escapedLogins };
// Whose it is: another user's (or no one's), or the user's own.
enum class Sender { another, theUser };

Q_DECLARE_METATYPE(Load)
Q_DECLARE_METATYPE(Sender)

void ServiceFairnessTest::initTestCase()
{
    // Logins for made-up phones go on hashing rather than being counted out.
    qputenv("NILAR_SERVICE_CALLS_PER_ADDRESS", "100000000");
}

void ServiceFairnessTest::aCrowdLeavesTheUserServed_data()
{
    QTest::addColumn<Load>("load");
    QTest::addColumn<int>("addresses"); // 0: the user's own
    QTest::addColumn<Sender>("sender");
    QTest::newRow("largest invoices") << Load::invoices << 1 << Sender::another;
    QTest::newRow("own large record") << Load::ownRecord << 1 << Sender::another;
    // One account's flood spread over addresses waits as one client.
    QTest::newRow("largest invoices over 16 addresses") << Load::invoices << 16 << Sender::another;
    QTest::newRow("largest invoices over 16 addresses, session escaped")
        << Load::escapedSession << 16 << Sender::another;
    QTest::newRow("logins from one address") << Load::logins << 1 << Sender::another;
    QTest::newRow("logins over 16 addresses") << Load::logins << 16 << Sender::another;
    // A login is a login however its path is spelled.
    QTest::newRow("escaped logins over 4 addresses") << Load::escapedLogins << 4 << Sender::another;
    // Many users share one address: a signed-in user waits by user.
    QTest::newRow("logins from the user's address") << Load::logins << 0 << Sender::another;
    QTest::newRow("largest invoices from the user's address") << Load::invoices << 0 << Sender::another;
    // The user's reads do not wait behind its own writes.
    QTest::newRow("the user's own largest invoices") << Load::invoices << 0 << Sender::theUser;
}

void ServiceFairnessTest::aCrowdLeavesTheUserServed()
{
    QFETCH(Load, load);
    QFETCH(int, addresses);
    QFETCH(Sender, sender);
    ServiceFixture service;
    QVERIFY(service.start());
    const int port = service.baseAddress().port();
    const QString crowdToken = service.createUser(
        QStringLiteral("09160000001"), QStringLiteral("secret1"), QStringLiteral("انبوه"));
    const QString userToken = service.createUser(
        QStringLiteral("09160000002"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!crowdToken.isEmpty() && !userToken.isEmpty());
    // A book, a party and a commodity of the token's user, and the largest
    // invoice in them.
    const auto largestInvoice = [&service](const QString &token) {
        const QString book
            = service
                  .postJson(QStringLiteral("book"),
                      { { "name", "دفتر" }, { "description", "" }, { "currency", "ریال" } }, token)
                  .json.value("id")
                  .toString();
        const QString party = service
                                  .postJson(QStringLiteral("accountParty"),
                                      { { "name", "حسن" }, { "bookId", book }, { "phoneNumber", "" } }, token)
                                  .json.value("id")
                                  .toString();
        const QString commodity = service
                                      .postJson(QStringLiteral("commodity"),
                                          { { "name", "پیچ" }, { "unit", "عدد" }, { "sellPrice", 5 } }, token)
                                      .json.value("id")
                                      .toString();
        return book.isEmpty() || party.isEmpty() || commodity.isEmpty()
            ? QByteArray()
            : rawLargestInvoice(token, book, party, commodity);
    };
    const QByteArray invoice = largestInvoice(sender == Sender::theUser ? userToken : crowdToken);
    QVERIFY(!invoice.isEmpty());
    if (load == Load::ownRecord) {
        // A record of a few large invoices, over a megabyte.
        RawHttpClient seeding(port);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(timedCall(seeding, invoice).first, 200);
    }

    // The user's whole record; beside its own invoices, which make that
    // record grow, the entries of another of its books, which stays empty.
    QByteArray read = rawRequest("GET", "users", userToken);
    if (sender == Sender::theUser) {
        const QString otherBook
            = service
                  .postJson(QStringLiteral("book"),
                      { { "name", "دفتر دیگر" }, { "description", "" }, { "currency", "ریال" } }, userToken)
                  .json.value("id")
                  .toString();
        QVERIFY(!otherBook.isEmpty());
        read = rawRequest("GET", "book/transactions?id=" + otherBook.toUtf8(), userToken);
    }
    const auto write = [&userToken](int i) {
        const QByteArray body = R"({"name":"مینا )" + QByteArray::number(i) + R"("})";
        return rawRequest("PATCH", "user", userToken, "application/json", body);
    };
    const QByteArray signIn = rawLogin("09160000002", "secret1");
    const bool signsIn = (load == Load::logins || load == Load::escapedLogins) && addresses > 0;
    int written = 0;
    const auto measure = [&](QList<double> &reads, QList<double> &writes, QList<double> &logins) {
        // A connection of its own each time: one kept idle meanwhile closes.
        RawHttpClient user(port);
        for (int i = 0; i < timedCalls; ++i) {
            const auto [readStatus, readMillis] = timedCall(user, read);
            QCOMPARE(readStatus, 200);
            reads.append(readMillis);
            // The user's own writes wait their turn behind its invoices.
            if (sender == Sender::another) {
                const auto [writeStatus, writeMillis] = timedCall(user, write(++written));
                QCOMPARE(writeStatus, 200);
                writes.append(writeMillis);
            }
            // The places to hash in are shared by address: a crowd's logins
            // from the user's own address share its places with the user's.
            if (signsIn) {
                RawHttpClient login(port);
                const auto [loginStatus, loginMillis] = timedCall(login, signIn);
                QCOMPARE(loginStatus, 200);
                logins.append(loginMillis);
            }
        }
    };
    QList<double> baseReads;
    QList<double> baseWrites;
    QList<double> baseLogins;
    measure(baseReads, baseWrites, baseLogins);
    const double peakBefore = peakMiB(service.processId());

    QList<double> loadedReads;
    QList<double> loadedWrites;
    QList<double> loadedLogins;
    int answered = 0;
    {
        const QByteArray crowdRead = QByteArray(read).replace(userToken.toUtf8(), crowdToken.toUtf8());
        // The session's first letter as an escape.
        const QByteArray crowdSession = "Bearer " + crowdToken.toUtf8();
        const QByteArray escapedInvoice = QByteArray(invoice).replace(crowdSession,
            "Bearer %" + QByteArray::number(crowdSession.at(7), 16).toUpper() + crowdSession.mid(8));
        const Crowd crowdLoad(port, addresses, [&](int c, int i) {
            switch (load) {
            case Load::invoices:
                return invoice;
            case Load::escapedSession:
                return escapedInvoice;
            case Load::ownRecord:
                return crowdRead;
            case Load::logins:
                break;
            case Load::escapedLogins:
                return madeUpLogin(c, i, escapedLoginPaths[(c + i) % std::size(escapedLoginPaths)]);
            }
            return madeUpLogin(c, i);
        });
        // Under way: each of the crowd's connections has been answered once
        // over, and its next calls wait.
        QTRY_VERIFY_WITH_TIMEOUT(crowdLoad.answered() >= crowd, 60000);
        measure(loadedReads, loadedWrites, loadedLogins);
        answered = crowdLoad.answered();
    }
    const double peakAfter = peakMiB(service.processId());
    qInfo("%s: the user's read %.1f ms, write %.1f ms, login %.1f ms (medians) before the crowd; %.1f ms, "
          "%.1f ms and %.1f ms under it (%d crowd calls answered meanwhile); service peak memory %.0f MiB, "
          "then %.0f MiB",
        QTest::currentDataTag(), median(baseReads), median(baseWrites), median(baseLogins),
        median(loadedReads), median(loadedWrites), median(loadedLogins), answered, peakBefore, peakAfter);
    // What the crowd costs the service stays within a bound: their bodies
    // and what they become, and the replies being built and sent, each
    // within its budget.
    QVERIFY2(peakAfter - peakBefore < 128,
        qPrintable(QStringLiteral("%1 MiB more at the peak").arg(peakAfter - peakBefore)));
    // A call waits for at most one of the crowd's to finish.
    constexpr double slack = 500;
    QVERIFY2(median(loadedReads) < median(baseReads) + slack,
        qPrintable(QStringLiteral("read %1 ms under the crowd").arg(median(loadedReads))));
    QVERIFY2(median(loadedWrites) < median(baseWrites) + slack,
        qPrintable(QStringLiteral("write %1 ms under the crowd").arg(median(loadedWrites))));
    // A login waits for at most a turn of each address hashing, and an
    // address with none running goes first.
    QVERIFY2(median(loadedLogins) < (2 + addresses) * median(baseLogins) + slack,
        qPrintable(QStringLiteral("login %1 ms under the crowd").arg(median(loadedLogins))));
}

QTEST_GUILESS_MAIN(ServiceFairnessTest)
#include "ServiceFairnessTest.moc"
