// One address's signed-in load leaves another user served: a crowd of
// connections from 127.0.0.2 posts the largest invoices, or fetches its
// own large record, without pause, while a user on 127.0.0.1 reads its
// record and edits its profile. Each of the user's calls is timed against
// its own figures before the crowd came, in the same run; the bounds are
// loose enough for a loaded machine and far below a wait behind the crowd.
// The service's peak memory grows by a bounded amount meanwhile.
#include "RawHttpClient.h"
#include "ServiceFixture.h"
#include "TimedCall.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <atomic>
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

QByteArray request(const QByteArray &method, const QByteArray &path, const QString &token,
    const QByteArray &contentType = {}, const QByteArray &body = {})
{
    QByteArray text = method + " /ac/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + token.toUtf8() + "\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n";
    return text + "\r\n" + body;
}

// An invoice of as many goods lines as one may hold, as a multipart form.
QByteArray invoiceRequest(
    const QString &token, const QString &book, const QString &party, const QString &commodity)
{
    QByteArray lines = "[";
    for (int i = 0; i < 2250; ++i)
        lines += R"({"id":")" + commodity.toUtf8() + R"(","amount":1,"price":5},)";
    lines.back() = ']';
    const QByteArray boundary = "nilar-fairness";
    QByteArray body;
    const std::pair<QByteArray, QByteArray> fields[] = { { "description", "" }, { "ioType", "out" },
        { "accountParty", party.toUtf8() }, { "cost", "11250" }, { "date", "2024-02-01T10:00:00.000" },
        { "book", book.toUtf8() }, { "commodities", lines } };
    for (const auto &[name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
            + "\r\n";
    body += "--" + boundary + "--\r\n";
    return request("POST", "book/transaction", token, "multipart/form-data; boundary=" + boundary, body);
}

// The same calls sent over and over from another address, on connections
// of their own, until stopped or after a bounded number of calls.
class Crowd {
public:
    Crowd(int port, const QByteArray &call)
    {
        for (int c = 0; c < crowd; ++c) {
            m_threads.emplace_back([this, port, call] {
                RawHttpClient client(port, "127.0.0.2");
                for (int i = 0; i < 200 && !m_stop && client.connected(); ++i) {
                    if (!client.send(call) || !client.readable(60000) || client.readReply().isEmpty())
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
    void anAddressLoadLeavesOthersServed_data();
    void anAddressLoadLeavesOthersServed();
};

void ServiceFairnessTest::anAddressLoadLeavesOthersServed_data()
{
    QTest::addColumn<bool>("writing"); // invoices, or else fetching its own record
    QTest::newRow("largest invoices") << true;
    QTest::newRow("own large record") << false;
}

void ServiceFairnessTest::anAddressLoadLeavesOthersServed()
{
    QFETCH(bool, writing);
    ServiceFixture service;
    QVERIFY(service.start());
    const int port = service.baseAddress().port();
    const QString crowdToken = service.createUser(
        QStringLiteral("09160000001"), QStringLiteral("secret1"), QStringLiteral("انبوه"));
    const QString userToken = service.createUser(
        QStringLiteral("09160000002"), QStringLiteral("secret1"), QStringLiteral("مینا"));
    QVERIFY(!crowdToken.isEmpty() && !userToken.isEmpty());
    const QString book
        = service
              .postJson(QStringLiteral("book"),
                  { { "name", "دفتر" }, { "description", "" }, { "currency", "ریال" } }, crowdToken)
              .json.value("id")
              .toString();
    const QString party
        = service
              .postJson(QStringLiteral("accountParty"),
                  { { "name", "حسن" }, { "bookId", book }, { "phoneNumber", "" } }, crowdToken)
              .json.value("id")
              .toString();
    const QString commodity
        = service
              .postJson(QStringLiteral("commodity"),
                  { { "name", "پیچ" }, { "unit", "عدد" }, { "sellPrice", 5 } }, crowdToken)
              .json.value("id")
              .toString();
    QVERIFY(!book.isEmpty() && !party.isEmpty() && !commodity.isEmpty());
    const QByteArray invoice = invoiceRequest(crowdToken, book, party, commodity);
    if (!writing) {
        // A record of a few large invoices, over a megabyte.
        RawHttpClient seeding(port);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(timedCall(seeding, invoice).first, 200);
    }

    const QByteArray read = request("GET", "users", userToken);
    const auto write = [&userToken](int i) {
        const QByteArray body = R"({"name":"مینا )" + QByteArray::number(i) + R"("})";
        return request("PATCH", "user", userToken, "application/json", body);
    };
    int written = 0;
    const auto measure = [&](QList<double> &reads, QList<double> &writes) {
        // A connection of its own each time: one kept idle meanwhile closes.
        RawHttpClient user(port);
        for (int i = 0; i < timedCalls; ++i) {
            const auto [readStatus, readMillis] = timedCall(user, read);
            QCOMPARE(readStatus, 200);
            reads.append(readMillis);
            const auto [writeStatus, writeMillis] = timedCall(user, write(++written));
            QCOMPARE(writeStatus, 200);
            writes.append(writeMillis);
        }
    };
    QList<double> baseReads;
    QList<double> baseWrites;
    measure(baseReads, baseWrites);
    const double peakBefore = peakMiB(service.processId());

    QList<double> loadedReads;
    QList<double> loadedWrites;
    int answered = 0;
    {
        const Crowd load(
            port, writing ? invoice : QByteArray(read).replace(userToken.toUtf8(), crowdToken.toUtf8()));
        // Under way: each of the crowd's connections has been answered once
        // over, and its next calls wait.
        QTRY_VERIFY_WITH_TIMEOUT(load.answered() >= crowd, 60000);
        measure(loadedReads, loadedWrites);
        answered = load.answered();
    }
    const double peakAfter = peakMiB(service.processId());
    qInfo("%s: the user's read %.1f ms, write %.1f ms (medians) before the crowd; %.1f ms and %.1f ms "
          "under it (%d crowd calls answered meanwhile); service peak memory %.0f MiB, then %.0f MiB",
        QTest::currentDataTag(), median(baseReads), median(baseWrites), median(loadedReads),
        median(loadedWrites), answered, peakBefore, peakAfter);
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
}

QTEST_GUILESS_MAIN(ServiceFairnessTest)
#include "ServiceFairnessTest.moc"
