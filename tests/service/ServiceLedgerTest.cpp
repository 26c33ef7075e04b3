// After entries, edits and deletions (and concurrent creates), the kept
// sums, balances and stock equal what the stored records add up to, and
// the figures the sign rules give by hand. The service keeps them running;
// each check also recomputes them all from the records in its database.
// An entry is refused whole, before anything is kept, when it has more
// goods lines than its invoice can print or asks for a notification SMS to
// a phone that cannot receive one.
#include "Database.h"
#include "Ledger.h"
#include "ServiceCalls.h"
#include "ServiceFixture.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class ServiceLedgerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sumsFollowEveryChange();
    void concurrentEntriesAreAllCounted();
    void partyAndBookDeletesTakeTheirFigures();
    void sumPastTheLimitIsRefused();
    void goodsLinesStopAtWhatAnInvoicePrints();
    void stockIsKeptToTheHundredth();
    void stockStopsWhereAHundredthIsKept();
    void deletesLeaveEveryStockExact();
    void aLargeDeleteIsOneCall_data();
    void aLargeDeleteIsOneCall();
    void notificationSmsGoesOnlyToMobiles_data();
    void notificationSmsGoesOnlyToMobiles();
    void aDatabaseFromBeforeCountsWhatItsRowsMoved();
    void cleanupTestCase();

private:
    QString entry(const QString &ioType, qint64 cost, const QString &party, const QString &bank,
        const QString &lines, const QString &book = {});
    MultipartBody entryForm(const QString &ioType, qint64 cost, const QString &party, const QString &bank,
        const QString &lines, const QString &book = {}) const;
    QString create(const QString &path, const QJsonObject &fields);
    void verifySumsMatchRecords();
    // A connection of the test's own to the service's database.
    QSqlDatabase checkConnection();
    // The running sums that differ from a recomputation over the database.
    QStringList driftedSums();
    [[nodiscard]] QJsonObject findById(const QJsonArray &list, const QString &id) const;
    // The stock the user's record shows of a commodity.
    double stockOf(const QString &commodity);

    ServiceFixture m_service;
    std::unique_ptr<ServiceCalls> m_calls;
    QString m_token;
    QString m_book;
    QString m_p1;
    QString m_p2;
    QString m_k1;
    QString m_k2;
    QString m_commodity;
};

void ServiceLedgerTest::initTestCase()
{
    QVERIFY(m_service.start());
    m_token = m_service.createUser(
        QStringLiteral("09120000031"), QStringLiteral("secret1"), QStringLiteral("حساب"));
    m_calls = std::make_unique<ServiceCalls>(m_service.baseAddress(), m_token);
    m_book = m_calls
                 ->post(QStringLiteral("book"),
                     QJsonObject { { "name", "دفتر" }, { "description", "" }, { "currency", "تومان" } })
                 .id();
    m_p1 = m_calls
               ->post(QStringLiteral("accountParty"),
                   QJsonObject { { "name", "یک" }, { "bookId", m_book }, { "phoneNumber", "" } })
               .id();
    m_p2 = m_calls
               ->post(QStringLiteral("accountParty"),
                   QJsonObject { { "name", "دو" }, { "bookId", m_book }, { "phoneNumber", "" } })
               .id();
    m_k1 = m_calls
               ->post(QStringLiteral("bank"),
                   QJsonObject { { "name", "ملت" }, { "description", "" }, { "balance", 1000 } })
               .id();
    m_k2 = m_calls
               ->post(QStringLiteral("bank"),
                   QJsonObject { { "name", "ملی" }, { "description", "" }, { "balance", QJsonValue::Null } })
               .id();
    m_commodity = m_calls
                      ->post(QStringLiteral("commodity"),
                          ServiceCalls::form({ { "image", QVariant() }, { "name", "قند" },
                              { "description", QVariant() }, { "unit", "کیلو" }, { "amount", 10 },
                              { "sellPrice", 70 }, { "buyPrice", 50 } }))
                      .id();
    QVERIFY(!m_commodity.isEmpty());
}

void ServiceLedgerTest::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(QStringLiteral("ledger-check"));
}

QSqlDatabase ServiceLedgerTest::checkConnection()
{
    if (QSqlDatabase::contains(QStringLiteral("ledger-check")))
        return QSqlDatabase::database(QStringLiteral("ledger-check"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ledger-check"));
    db.setDatabaseName(m_service.databasePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    if (!db.open())
        qWarning() << "cannot open the service's database";
    return db;
}

QStringList ServiceLedgerTest::driftedSums()
{
    return Ledger::mismatches(checkConnection());
}

QString ServiceLedgerTest::create(const QString &path, const QJsonObject &fields)
{
    const auto reply = m_calls->post(path, fields);
    if (reply.status != 200)
        qWarning() << path << reply.status << reply.message();
    return reply.id();
}

MultipartBody ServiceLedgerTest::entryForm(const QString &ioType, qint64 cost, const QString &party,
    const QString &bank, const QString &lines, const QString &book) const
{
    MultipartBody form = ServiceCalls::form({ { "image", QVariant() }, { "description", "" },
        { "ioType", ioType }, { "accountParty", party }, { "cost", cost },
        { "date", "2024-02-01T10:00:00.000" }, { "book", book.isEmpty() ? m_book : book } });
    if (!bank.isEmpty())
        form.append({ QStringLiteral("bank"), bank });
    if (!lines.isEmpty())
        form.append(
            { QStringLiteral("commodities"), QString(lines).replace(QLatin1String("C"), m_commodity) });
    return form;
}

QString ServiceLedgerTest::entry(const QString &ioType, qint64 cost, const QString &party,
    const QString &bank, const QString &lines, const QString &book)
{
    const auto reply = m_calls->post(
        QStringLiteral("book/transaction"), entryForm(ioType, cost, party, bank, lines, book));
    if (reply.status != 200)
        qWarning() << reply.status << reply.message();
    return reply.id();
}

QJsonObject ServiceLedgerTest::findById(const QJsonArray &list, const QString &id) const
{
    for (const QJsonValue &value : list) {
        if (value.toObject().value("id").toString() == id)
            return value.toObject();
    }
    return {};
}

double ServiceLedgerTest::stockOf(const QString &commodity)
{
    const QJsonObject user = m_calls->get(QStringLiteral("users")).object();
    return findById(user.value("wareHouse").toObject().value("commodities").toArray(), commodity)
        .value("amount")
        .toDouble();
}

// Every kept figure against a recomputation from the records the service lists.
void ServiceLedgerTest::verifySumsMatchRecords()
{
    const QJsonObject user = m_calls->get(QStringLiteral("users")).object();
    const QJsonArray entries
        = m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_book)).array();

    qint64 bookIn = 0;
    qint64 bookOut = 0;
    QHash<QString, std::pair<qint64, qint64>> party; // debt (out), claim (in)
    for (const QJsonValue &value : entries) {
        const QJsonObject e = value.toObject();
        const qint64 cost = e.value("cost").toInteger();
        const bool in = e.value("ioType").toString() == QLatin1String("in");
        (in ? bookIn : bookOut) += cost;
        auto &sums = party[e.value("accountParty").toString()];
        (in ? sums.second : sums.first) += cost;
    }
    const QJsonObject book = findById(user.value("bookList").toArray(), m_book);
    QCOMPARE(book.value("debtSum").toInteger(), bookIn);
    QCOMPARE(book.value("claimSum").toInteger(), bookOut);
    for (const QJsonValue &value : book.value("accountPartyList").toArray()) {
        const QJsonObject p = value.toObject();
        QCOMPARE(p.value("debtSum").toInteger(), party.value(p.value("id").toString()).first);
        QCOMPARE(p.value("claimSum").toInteger(), party.value(p.value("id").toString()).second);
    }

    const QHash<QString, qint64> opening { { m_k1, 1000 }, { m_k2, 0 } };
    for (const QJsonValue &value : user.value("bankList").toArray()) {
        const QString id = value.toObject().value("id").toString();
        qint64 balance = opening.value(id);
        for (const QJsonValue &t :
            m_calls->get(QStringLiteral("bank/transactions"), ServiceCalls::id(id)).array()) {
            const qint64 cost = t.toObject().value("cost").toInteger();
            balance += t.toObject().value("ioType").toString() == QLatin1String("in") ? cost : -cost;
        }
        QCOMPARE(value.toObject().value("balance").toInteger(), balance);
    }

    double stock = 10;
    for (const QJsonValue &m :
        m_calls->get(QStringLiteral("warehouse/io"), ServiceCalls::id(m_commodity)).array()) {
        const double amount = m.toObject().value("amount").toDouble();
        stock += m.toObject().value("type").toString() == QLatin1String("in") ? amount : -amount;
    }
    const QJsonObject commodity
        = findById(user.value("wareHouse").toObject().value("commodities").toArray(), m_commodity);
    QCOMPARE(commodity.value("amount").toDouble(), stock);
    QCOMPARE(driftedSums(), QStringList());
}

void ServiceLedgerTest::sumsFollowEveryChange()
{
    const QString e1 = entry("in", 5000, m_p1, m_k1, {});
    const QString e2 = entry("out", 3000, m_p2, {}, R"([{"id":"C","amount":2,"price":70}])");
    const QString e3 = entry("out", 1200, m_p1, m_k2, {});
    const QString e4 = entry("in", 700, m_p2, {}, R"([{"id":"C","amount":1.5,"price":60}])");
    QVERIFY(!e4.isEmpty());
    verifySumsMatchRecords();

    // Move e1 to the other account, drop e3's bank, change e2's lines.
    QCOMPARE(m_calls
                 ->patch(QStringLiteral("book/transaction"), ServiceCalls::id(e1),
                     entryForm("in", 6000, m_p1, m_k2, {}))
                 .status,
        200);
    QCOMPARE(m_calls
                 ->patch(QStringLiteral("book/transaction"), ServiceCalls::id(e3),
                     entryForm("out", 1000, m_p1, {}, {}))
                 .status,
        200);
    QCOMPARE(m_calls
                 ->patch(QStringLiteral("book/transaction"), ServiceCalls::id(e2),
                     entryForm("out", 3500, m_p2, {}, R"([{"id":"C","amount":3,"price":75}])"))
                 .status,
        200);
    verifySumsMatchRecords();

    QCOMPARE(
        m_calls->del(QStringLiteral("book/transaction"), {}, QJsonObject { { "book", m_book }, { "id", e4 } })
            .status,
        200);
    QCOMPARE(m_calls
                 ->post(QStringLiteral("bank/transaction"),
                     ServiceCalls::form({ { "image", QVariant() }, { "description", "" }, { "ioType", "in" },
                         { "cost", 250 }, { "type", "" }, { "date", "2024-02-02T10:00:00.000" },
                         { "bank", m_k1 } }))
                 .status,
        200);
    // Deleting the bank transaction made for e1 takes e1 with it.
    const QString e1Bank
        = findById(m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_book)).array(), e1)
              .value("bankTransaction")
              .toString();
    QCOMPARE(m_calls
                 ->del(QStringLiteral("bank/transaction"), ServiceCalls::id(e1Bank),
                     QJsonObject { { "bank", m_k2 } })
                 .status,
        200);
    QCOMPARE(m_calls
                 ->post(QStringLiteral("warehouse/io"),
                     QJsonObject { { "amount", 4 }, { "price", 55 }, { "type", "in" },
                         { "commodity", m_commodity }, { "description", "" } })
                 .status,
        200);
    const QString out = m_calls
                            ->post(QStringLiteral("warehouse/io"),
                                QJsonObject { { "amount", 1 }, { "price", 80 }, { "type", "out" },
                                    { "commodity", m_commodity }, { "description", "" } })
                            .id();
    QCOMPARE(m_calls
                 ->del(QStringLiteral("warehouse/io"), ServiceCalls::id(out),
                     QJsonObject { { "commodity", m_commodity } })
                 .status,
        200);
    verifySumsMatchRecords();

    // Left: e2 (out 3500, 3 goods out at 75) and e3 (out 1000, no bank).
    const QJsonObject user = m_calls->get(QStringLiteral("users")).object();
    const QJsonObject book = findById(user.value("bookList").toArray(), m_book);
    QCOMPARE(book.value("debtSum").toInteger(), 0);
    QCOMPARE(book.value("claimSum").toInteger(), 4500);
    QCOMPARE(findById(book.value("accountPartyList").toArray(), m_p1).value("debtSum").toInteger(), 1000);
    QCOMPARE(findById(book.value("accountPartyList").toArray(), m_p2).value("debtSum").toInteger(), 3500);
    QCOMPARE(findById(user.value("bankList").toArray(), m_k1).value("balance").toInteger(), 1250);
    QCOMPARE(findById(user.value("bankList").toArray(), m_k2).value("balance").toInteger(), 0);
    const QJsonObject commodity
        = findById(user.value("wareHouse").toObject().value("commodities").toArray(), m_commodity);
    QCOMPARE(commodity.value("amount").toDouble(), 11.0);
    QCOMPARE(commodity.value("buyPrice").toInteger(), 55); // the last goods in
    QCOMPARE(commodity.value("sellPrice").toInteger(), 80); // a deleted movement leaves the price
}

void ServiceLedgerTest::concurrentEntriesAreAllCounted()
{
    const QJsonObject before
        = findById(m_calls->get(QStringLiteral("users")).object().value("bookList").toArray(), m_book);
    // All requests are in flight at once, over several connections.
    std::vector<QCoro::Task<HttpResult>> calls;
    for (int i = 0; i < 24; ++i)
        calls.push_back(m_calls->client()->post(
            QStringLiteral("book/transaction"), entryForm("in", 100, i % 2 ? m_p1 : m_p2, m_k1, {})));
    for (auto &call : calls)
        QCOMPARE(ServiceCalls::toReply(QCoro::waitFor(std::move(call))).status, 200);
    const QJsonObject after
        = findById(m_calls->get(QStringLiteral("users")).object().value("bookList").toArray(), m_book);
    QCOMPARE(after.value("debtSum").toInteger() - before.value("debtSum").toInteger(), 2400);
    verifySumsMatchRecords();
}

// A party's and then its book's deletion take their entries' figures out
// of the other book-independent sums: bank balances and stock go back to
// what they were before the book was made.
void ServiceLedgerTest::partyAndBookDeletesTakeTheirFigures()
{
    const auto figures = [this] {
        const QJsonObject user = m_calls->get(QStringLiteral("users")).object();
        return std::pair { findById(user.value("bankList").toArray(), m_k1).value("balance").toInteger(),
            findById(user.value("wareHouse").toObject().value("commodities").toArray(), m_commodity)
                .value("amount")
                .toDouble() };
    };
    const auto before = figures();
    const QString book = create(QStringLiteral("book"),
        QJsonObject { { "name", "دفتر موقت" }, { "description", "" }, { "currency", "ریال" } });
    const QString q1 = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "سه" }, { "bookId", book }, { "phoneNumber", "" } });
    const QString q2 = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "چهار" }, { "bookId", book }, { "phoneNumber", "" } });
    QVERIFY(!entry("in", 400, q1, m_k1, R"([{"id":"C","amount":2,"price":50}])", book).isEmpty());
    QVERIFY(!entry("out", 900, q2, m_k1, R"([{"id":"C","amount":1.5,"price":70}])", book).isEmpty());
    QVERIFY(!entry("out", 50, q1, {}, {}, book).isEmpty());
    QVERIFY(figures() != before);
    QCOMPARE(driftedSums(), QStringList());

    QCOMPARE(m_calls->del(QStringLiteral("accountParty"), ServiceCalls::id(q1)).status, 200);
    QCOMPARE(driftedSums(), QStringList());
    const QJsonObject left
        = findById(m_calls->get(QStringLiteral("users")).object().value("bookList").toArray(), book);
    QCOMPARE(left.value("debtSum").toInteger(), 0);
    QCOMPARE(left.value("claimSum").toInteger(), 900);

    QCOMPARE(m_calls->del(QStringLiteral("book"), ServiceCalls::id(book)).status, 200);
    QCOMPARE(driftedSums(), QStringList());
    QCOMPARE(figures(), before);
}

// An entry or bank transaction that would carry a sum past the 64-bit limit
// is refused with a message, and nothing of it is kept. Amounts stop at
// 10^15, so a book and a bank account reach the limit with 9,223 of the
// largest; those are written straight into the database, sums included.
void ServiceLedgerTest::sumPastTheLimitIsRefused()
{
    const QString limitMessage = QStringLiteral("با این مبلغ جمع حساب از حد مجاز بیشتر می شود");
    constexpr qint64 largest = 1'000'000'000'000'000;
    constexpr int count = 9'223; // one more passes 2^63 - 1
    const QString book = create(QStringLiteral("book"),
        QJsonObject { { "name", "دفتر بزرگ" }, { "description", "" }, { "currency", "ریال" } });
    const QString party = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "پنج" }, { "bookId", book }, { "phoneNumber", "" } });
    const QString bank = create(QStringLiteral("bank"),
        QJsonObject { { "name", "بانک بزرگ" }, { "description", "" }, { "balance", 0 } });
    const QString user = m_calls->get(QStringLiteral("users")).object().value("id").toString();
    {
        QSqlDatabase db = checkConnection();
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        for (int i = 0; i < count; ++i) {
            QVERIFY(insert.exec(
                QStringLiteral("INSERT INTO entries (id, user_id, book_id, party_id, cost, io_type, "
                               "date) VALUES ('big-%1', '%2', '%3', '%4', %5, 'in', "
                               "'2024-01-01T10:00:00.000')")
                    .arg(i)
                    .arg(user, book, party)
                    .arg(largest)));
            QVERIFY(insert.exec(
                QStringLiteral("INSERT INTO bank_transactions (id, user_id, bank_id, cost, io_type, "
                               "date) VALUES ('big-t%1', '%2', '%3', %4, 'in', "
                               "'2024-01-01T10:00:00.000')")
                    .arg(i)
                    .arg(user, bank)
                    .arg(largest)));
        }
        const QString total = QString::number(largest * count);
        QVERIFY(
            insert.exec(QStringLiteral("UPDATE books SET debt_sum = %1 WHERE id = '%2'").arg(total, book)));
        QVERIFY(insert.exec(
            QStringLiteral("UPDATE parties SET claim_sum = %1 WHERE id = '%2'").arg(total, party)));
        QVERIFY(
            insert.exec(QStringLiteral("UPDATE banks SET balance = %1 WHERE id = '%2'").arg(total, bank)));
        for (const char *statement : Database::tallyRecountStatements())
            QVERIFY(insert.exec(QString::fromUtf8(statement)));
        QVERIFY(db.commit());
    }
    QCOMPARE(driftedSums(), QStringList());
    const auto state = [&] {
        const QJsonObject userRecord = m_calls->get(QStringLiteral("users")).object();
        return std::tuple { findById(userRecord.value("bookList").toArray(), book),
            findById(userRecord.value("bankList").toArray(), bank),
            m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(book)).array(),
            m_calls->get(QStringLiteral("bank/transactions"), ServiceCalls::id(bank)).array() };
    };
    const auto before = state();
    QCOMPARE(std::get<0>(before).value("debtSum").toInteger(), largest * count);
    const auto transaction = [&](const char *ioType, qint64 cost) {
        return m_calls->post(QStringLiteral("bank/transaction"),
            ServiceCalls::form({ { "image", QVariant() }, { "description", "" }, { "ioType", ioType },
                { "cost", cost }, { "type", "" }, { "date", "2024-02-03T10:00:00.000" }, { "bank", bank } }));
    };

    // The book's (and the party's) sum by a new entry and by an edit, the
    // bank's balance by its own transaction; smaller entries still pass.
    const auto next
        = m_calls->post(QStringLiteral("book/transaction"), entryForm("in", largest, party, {}, {}, book));
    QCOMPARE(next.status, 400);
    QCOMPARE(next.message(), limitMessage);
    const QString small = entry("out", 10, party, {}, {}, book);
    QVERIFY(!small.isEmpty());
    QVERIFY(!entry("out", 10, party, bank, {}, book).isEmpty());
    const auto deposit = transaction("in", largest);
    QCOMPARE(deposit.status, 400);
    QCOMPARE(deposit.message(), limitMessage);
    const auto edit = m_calls->patch(QStringLiteral("book/transaction"), ServiceCalls::id(small),
        entryForm("in", largest, party, {}, {}, book));
    QCOMPARE(edit.status, 400);
    QCOMPARE(edit.message(), limitMessage);

    // Only the two small entries changed anything.
    const auto after = state();
    QCOMPARE(std::get<0>(after).value("debtSum").toInteger(), largest * count);
    QCOMPARE(std::get<0>(after).value("claimSum").toInteger(), 20);
    QCOMPARE(std::get<1>(after).value("balance").toInteger(), largest * count - 10);
    QCOMPARE(std::get<2>(after).size(), std::get<2>(before).size() + 2);
    QCOMPARE(std::get<3>(after).size(), std::get<3>(before).size() + 1);
    QCOMPARE(findById(std::get<2>(after), small).value("ioType").toString(), QStringLiteral("out"));
    QCOMPARE(findById(std::get<2>(after), small).value("cost").toInteger(), 10);
    QCOMPARE(driftedSums(), QStringList());

    // The bank account's ins and outs together stop at the limit too, so
    // that whatever it kept can be deleted, in any order, and its balance
    // (and its parties' and books' share of it) stays exact. Money out that
    // large is refused though the balance would fall; smaller money goes
    // on while the ins and outs stay within the limit.
    constexpr qint64 room = 300'000'000'000'000; // the limit less the ins and outs, less a little
    QStringList kept;
    QStringList refused;
    for (const auto &[ioType, cost] :
        { std::pair { "out", largest }, { "in", largest }, { "out", room }, { "in", room } }) {
        const auto reply = transaction(ioType, cost);
        (reply.status == 200 ? kept : refused).append(reply.status == 200 ? reply.id() : reply.message());
    }
    for (const QString &id : kept)
        QCOMPARE(m_calls->del(QStringLiteral("bank/transaction"), ServiceCalls::id(id)).status, 200);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(refused, QStringList(3, limitMessage));
    // The party goes, and its entry's 10 out of the account with it.
    QCOMPARE(m_calls->del(QStringLiteral("accountParty"), ServiceCalls::id(party)).status, 200);
    QCOMPARE(findById(m_calls->get(QStringLiteral("users")).object().value("bankList").toArray(), bank)
                 .value("balance")
                 .toInteger(),
        largest * count);
    QCOMPARE(driftedSums(), QStringList());
}

void ServiceLedgerTest::goodsLinesStopAtWhatAnInvoicePrints()
{
    constexpr int printable = 2250;
    const auto lines = [](int count) {
        QStringList line;
        for (int i = 0; i < count; ++i)
            line.append(QStringLiteral(R"({"id":"C","amount":1,"price":%1})").arg(60 + i % 20));
        return QLatin1Char('[') + line.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    const qsizetype entriesBefore
        = m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_book)).array().size();

    const auto tooMany = m_calls->post(
        QStringLiteral("book/transaction"), entryForm("out", 9000, m_p1, {}, lines(printable + 1)));
    QCOMPARE(tooMany.status, 400);
    QCOMPARE(tooMany.message(),
        QStringLiteral(
            "فاکتور بیش از ۲۲۵۰ ردیف کالا نمی‌تواند داشته باشد"));
    QCOMPARE(m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_book)).array().size(),
        entriesBefore);

    const auto whole = m_calls->post(
        QStringLiteral("book/transaction"), entryForm("out", 9000, m_p1, {}, lines(printable)));
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.object().value("commodities").toArray().size(), printable);
    // The last line's price is the commodity's sale price.
    const QJsonObject user = m_calls->get(QStringLiteral("users")).object();
    const QJsonObject commodity
        = findById(user.value("wareHouse").toObject().value("commodities").toArray(), m_commodity);
    QCOMPARE(commodity.value("sellPrice").toInteger(), 60 + (printable - 1) % 20);
    verifySumsMatchRecords();
    QCOMPARE(
        m_calls->del(QStringLiteral("book/transaction"), {}, QJsonObject { { "id", whole.id() } }).status,
        200);
    verifySumsMatchRecords();
}

// Tenths taken out one by one, in movements and in goods lines, leave
// exactly nothing of a stock that held them, and a quantity with more
// decimals than the app keeps is kept to the hundredth, its movement and
// the stock alike.
void ServiceLedgerTest::stockIsKeptToTheHundredth()
{
    const QString commodity = create(QStringLiteral("commodity"),
        QJsonObject { { "name", "نخ" }, { "unit", "متر" }, { "amount", 5 }, { "sellPrice", 1 } });
    QVERIFY(!commodity.isEmpty());
    const auto stock = [&] { return stockOf(commodity); };
    const QJsonObject tenthOut { { "amount", 0.1 }, { "price", 1 }, { "type", "out" },
        { "commodity", commodity } };
    for (int i = 0; i < 30; ++i)
        QCOMPARE(m_calls->post(QStringLiteral("warehouse/io"), tenthOut).status, 200);
    const QString tenths = QString(R"({"id":"%1","amount":0.1,"price":1},)").repeated(20).arg(commodity);
    QVERIFY(!entry("out", 20, m_p1, {}, QLatin1Char('[') + tenths.chopped(1) + QLatin1Char(']')).isEmpty());
    // Exactly: a fuzzy comparison takes 1e-15 for nothing.
    QVERIFY2(stock() == 0, qPrintable(QString::number(stock())));

    const auto moved = m_calls->post(QStringLiteral("warehouse/io"),
        QJsonObject { { "amount", 0.123456 }, { "price", 1 }, { "type", "in" }, { "commodity", commodity } });
    QCOMPARE(moved.status, 200);
    QCOMPARE(moved.object().value("amount").toDouble(), 0.12);
    QCOMPARE(stock(), 0.12);
    QCOMPARE(driftedSums(), QStringList());
}

// A stock past 2^45 no longer keeps its hundredths through an addition:
// from 0.01, an invoice of the largest lines and one of a thousand keep
// it, one more (which would lose the 0.01) is refused whole, going in and
// going out alike, and once the two are deleted the stock is 0.01 again.
void ServiceLedgerTest::stockStopsWhereAHundredthIsKept()
{
    const QString commodity = create(QStringLiteral("commodity"),
        QJsonObject { { "name", "ذره" }, { "unit", "گرم" }, { "amount", 0.01 }, { "sellPrice", 1 } });
    QVERIFY(!commodity.isEmpty());
    const auto stock = [&] { return stockOf(commodity); };
    const QString line = QStringLiteral(R"({"id":"%1","amount":1e10,"price":1},)").arg(commodity);
    const auto lines
        = [&](int count) { return QLatin1Char('[') + line.repeated(count).chopped(1) + QLatin1Char(']'); };
    for (const QString &direction : { QStringLiteral("in"), QStringLiteral("out") }) {
        const double sign = direction == QLatin1String("in") ? 1 : -1;
        const QStringList invoices { entry(direction, 1, m_p1, {}, lines(2250)),
            entry(direction, 1, m_p1, {}, lines(1000)) };
        QVERIFY(!invoices.contains(QString()));
        QCOMPARE(stock(), 0.01 + sign * 32500000000000);
        const auto past = m_calls->post(
            QStringLiteral("book/transaction"), entryForm(direction, 1, m_p1, {}, lines(2250)));
        QCOMPARE(past.status, 400);
        QCOMPARE(past.message(), QStringLiteral("با این مقدار موجودی کالا از حد مجاز بیشتر می شود"));
        QCOMPARE(stock(), 0.01 + sign * 32500000000000);
        QCOMPARE(driftedSums(), QStringList());
        for (const QString &invoice : invoices)
            QCOMPARE(m_calls->del(QStringLiteral("book/transaction"), {}, QJsonObject { { "id", invoice } })
                         .status,
                200);
        QVERIFY2(stock() == 0.01, qPrintable(QString::number(stock(), 'f', 6)));
    }
}

// Deletes cannot take a stock where its hundredths are lost either: a
// change is refused once the commodity's total movement, in and out alike,
// would pass 2^45, even where its stock would not, so that whatever is
// deleted afterwards, in whatever order, the stock and every party's and
// book's share of it stay exact. The trader's ordinary changes go on.
void ServiceLedgerTest::deletesLeaveEveryStockExact()
{
    const QString commodity = create(QStringLiteral("commodity"),
        QJsonObject { { "name", "خرده" }, { "unit", "گرم" }, { "amount", 0.01 }, { "sellPrice", 1 } });
    const QString book = create(QStringLiteral("book"),
        QJsonObject { { "name", "دفتر انبوه" }, { "description", "" }, { "currency", "ریال" } });
    const QString supplier = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "تامین" }, { "bookId", book }, { "phoneNumber", "" } });
    const QString customer = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "مشتری" }, { "bookId", book }, { "phoneNumber", "" } });
    QVERIFY(!commodity.isEmpty() && !book.isEmpty() && !supplier.isEmpty() && !customer.isEmpty());
    const auto stock = [&] { return stockOf(commodity); };
    const QString line = QStringLiteral(R"({"id":"%1","amount":1e10,"price":1},)").arg(commodity);
    const auto lines
        = [&](int count) { return QLatin1Char('[') + line.repeated(count).chopped(1) + QLatin1Char(']'); };

    const QString bought = entry("in", 1, supplier, {}, lines(2250), book);
    const QString sold = entry("out", 1, customer, {}, lines(1000), book);
    QVERIFY(!bought.isEmpty() && !sold.isEmpty());
    QVERIFY2(stock() == 12500000000000.01, qPrintable(QString::number(stock(), 'f', 6)));
    // Its stock would be 3.5e13, below 2^45, but deleting the sale would
    // then take it to 5.5e13.
    const auto past = m_calls->post(
        QStringLiteral("book/transaction"), entryForm("in", 1, supplier, {}, lines(2250), book));
    QCOMPARE(past.status, 400);
    QCOMPARE(past.message(), QStringLiteral("با این مقدار موجودی کالا از حد مجاز بیشتر می شود"));
    const auto movedPast = m_calls->post(QStringLiteral("warehouse/io"),
        QJsonObject { { "amount", 1e10 }, { "price", 1 }, { "type", "out" }, { "commodity", commodity } });
    QCOMPARE(movedPast.status, 200); // 3.251e13 moved in all, still within
    QCOMPARE(
        m_calls->post(QStringLiteral("book/transaction"), entryForm("out", 1, customer, {}, lines(300), book))
            .status,
        400);
    QVERIFY2(stock() == 12490000000000.01, qPrintable(QString::number(stock(), 'f', 6)));

    // Ordinary goods changes and deletes still go through.
    const QString small = entry("out", 5, customer, {},
        QStringLiteral(R"([{"id":"%1","amount":0.25,"price":1}])").arg(commodity), book);
    QVERIFY(!small.isEmpty());
    const auto received = m_calls->post(QStringLiteral("warehouse/io"),
        QJsonObject { { "amount", 1.5 }, { "price", 1 }, { "type", "in" }, { "commodity", commodity } });
    QCOMPARE(received.status, 200);
    QCOMPARE(m_calls
                 ->del(QStringLiteral("warehouse/io"), ServiceCalls::id(movedPast.id()),
                     QJsonObject { { "commodity", commodity } })
                 .status,
        200);
    QVERIFY2(stock() == 12500000000001.26, qPrintable(QString::number(stock(), 'f', 6)));
    QCOMPARE(driftedSums(), QStringList());

    // The sales go, through their party: the stock rises by them, exactly.
    QCOMPARE(m_calls->del(QStringLiteral("accountParty"), ServiceCalls::id(customer)).status, 200);
    QVERIFY2(stock() == 22500000000001.51, qPrintable(QString::number(stock(), 'f', 6)));
    QCOMPARE(driftedSums(), QStringList());
    QCOMPARE(
        m_calls->del(QStringLiteral("book/transaction"), {}, QJsonObject { { "id", bought } }).status, 200);
    QVERIFY2(stock() == 1.51, qPrintable(QString::number(stock(), 'f', 6)));
    // What the sales moved no longer counts against the next change.
    QVERIFY(!entry("in", 1, supplier, {}, lines(2250), book).isEmpty());
    QCOMPARE(driftedSums(), QStringList());
}

void ServiceLedgerTest::aLargeDeleteIsOneCall_data()
{
    QTest::addColumn<QString>("path"); // what is deleted: the party, or its book
    QTest::newRow("party") << "accountParty";
    QTest::newRow("book") << "book";
}

// Five of the largest invoices, more rows than one write may remove while
// every other writer waits, still go in one call: the party or the book is
// gone from every read at once, with its figures, and its rows after.
void ServiceLedgerTest::aLargeDeleteIsOneCall()
{
    QFETCH(QString, path);
    const auto stock = [this] { return stockOf(m_commodity); };
    const double before = stock();
    const QString book = create(QStringLiteral("book"),
        QJsonObject {
            { "name", QStringLiteral("دفتر بزرگ ") + path }, { "description", "" }, { "currency", "ریال" } });
    const QString party = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "پرکار" }, { "bookId", book }, { "phoneNumber", "" } });
    QVERIFY(!book.isEmpty() && !party.isEmpty());
    const QString line = QStringLiteral(R"({"id":"C","amount":1,"price":5},)");
    const QString lines = QLatin1Char('[') + line.repeated(2250).chopped(1) + QLatin1Char(']');
    for (int i = 0; i < 5; ++i)
        QVERIFY(!entry("out", 11250, party, {}, lines, book).isEmpty());
    QCOMPARE(stock(), before - 5 * 2250);

    const QString doomed = path == QLatin1String("book") ? book : party;
    QElapsedTimer timer;
    timer.start();
    const auto deleted = m_calls->del(path, ServiceCalls::id(doomed));
    qInfo("the %s delete of 11255 rows answered in %lld ms", qPrintable(path), timer.elapsed());
    QCOMPARE(deleted.status, 200);
    QCOMPARE(stock(), before);
    QCOMPARE(
        m_calls
            ->get(QStringLiteral("accountParty/transactions"), {}, QJsonObject { { "accountParty", party } })
            .status,
        404);
    const QJsonObject kept
        = findById(m_calls->get(QStringLiteral("users")).object().value("bookList").toArray(), book);
    if (path == QLatin1String("book")) {
        QVERIFY(kept.isEmpty());
    } else {
        QCOMPARE(kept.value("claimSum").toInteger(), 0);
        QVERIFY(kept.value("accountPartyList").toArray().isEmpty());
        QVERIFY(kept.value("bookTransactions").toArray().isEmpty());
        QCOMPARE(m_calls->del(QStringLiteral("book"), ServiceCalls::id(book)).status, 200);
    }
    QCOMPARE(driftedSums(), QStringList());
}

void ServiceLedgerTest::notificationSmsGoesOnlyToMobiles_data()
{
    QTest::addColumn<QString>("phone"); // as the party has it stored
    QTest::addColumn<bool>("sent");

    QTest::newRow("local form") << "09123456789" << true;
    QTest::newRow("country code") << "+989123456789" << true;
    QTest::newRow("international prefix") << "00989123456789" << true;
    QTest::newRow("country code without plus") << "989123456789" << true;
    QTest::newRow("Persian digits") << "۰۹۱۲۳۴۵۶۷۸۹" << true;
    QTest::newRow("Arabic-Indic digits") << "٠٩١٢٣٤٥٦٧٨٩" << true;
    QTest::newRow("letters and signs") << "0912abc-+98" << false;
    QTest::newRow("a landline") << "02188776655" << false;
    QTest::newRow("a digit short") << "0912345678" << false;
    QTest::newRow("no leading zero") << "9123456789" << false;
    QTest::newRow("blanks inside") << "0912 345 6789" << false;
    QTest::newRow("none") << "" << false;
}

void ServiceLedgerTest::notificationSmsGoesOnlyToMobiles()
{
    QFETCH(QString, phone);
    QFETCH(bool, sent);

    const QString party = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "پیامک" }, { "bookId", m_book }, { "phoneNumber", "" } });
    QVERIFY(!party.isEmpty());
    // Stored as typed: longer forms than the party form takes come from
    // older records.
    QSqlQuery setPhone(checkConnection());
    setPhone.prepare(QStringLiteral("UPDATE parties SET phone = ? WHERE id = ?"));
    setPhone.addBindValue(phone);
    setPhone.addBindValue(party);
    QVERIFY(setPhone.exec());

    const auto credit
        = [&] { return m_calls->get(QStringLiteral("users")).object().value("smsCredit").toInteger(); };
    const auto entries = [&] {
        return m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_book)).array().size();
    };
    const qint64 creditBefore = credit();
    QVERIFY(creditBefore > 0);
    const qsizetype entriesBefore = entries();
    MultipartBody form = entryForm("in", 700, party, {}, {});
    form.append({ QStringLiteral("sendNotificationSms"), QStringLiteral("true") });
    const auto reply = m_calls->post(QStringLiteral("book/transaction"), form);
    if (sent) {
        QCOMPARE(reply.status, 200);
        QCOMPARE(credit(), creditBefore - 1);
        QCOMPARE(entries(), entriesBefore + 1);
    } else {
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.message(),
            QStringLiteral("شماره همراه طرف حساب برای ارسال پیامک معتبر نیست، ابتدا از قسمت ویرایش طرف حساب "
                           "شماره همراه را اصلاح کنید"));
        QCOMPARE(credit(), creditBefore);
        QCOMPARE(entries(), entriesBefore);
    }
    verifySumsMatchRecords();
}

// A database made before the total movement was kept has it counted from
// its rows when the service starts on it, and the bound holds from then on.
void ServiceLedgerTest::aDatabaseFromBeforeCountsWhatItsRowsMoved()
{
    const QString commodity = create(QStringLiteral("commodity"),
        QJsonObject { { "name", "کهنه" }, { "unit", "گرم" }, { "amount", 0.01 }, { "sellPrice", 1 } });
    QVERIFY(!commodity.isEmpty());
    const QString line = QStringLiteral(R"({"id":"%1","amount":1e10,"price":1},)").arg(commodity);
    const auto lines
        = [&](int count) { return QLatin1Char('[') + line.repeated(count).chopped(1) + QLatin1Char(']'); };
    QVERIFY(!entry("in", 1, m_p1, {}, lines(2250)).isEmpty());
    QVERIFY(!entry("out", 1, m_p2, {}, lines(1000)).isEmpty());
    // A bank account, and a party and its book through it, that moved past
    // the 64-bit limit before it was bounded (the rows written straight into
    // the file stand for many).
    const QString old = QStringLiteral("5000000000000000000");
    const QString bank = create(QStringLiteral("bank"),
        QJsonObject { { "name", "بانک کهنه" }, { "description", "" }, { "balance", 0 } });
    const QString user = m_calls->get(QStringLiteral("users")).object().value("id").toString();
    QVERIFY(!bank.isEmpty());

    m_service.stop();
    {
        QSqlDatabase db = checkConnection();
        QSqlQuery drop(db);
        QVERIFY(drop.exec(QStringLiteral("ALTER TABLE commodities DROP COLUMN moved")));
        QVERIFY(drop.exec(QStringLiteral("ALTER TABLE stock_tallies DROP COLUMN moved")));
        QVERIFY(drop.exec(QStringLiteral("ALTER TABLE banks DROP COLUMN moved")));
        QVERIFY(drop.exec(QStringLiteral("ALTER TABLE bank_tallies DROP COLUMN moved")));
        for (const char *ioType : { "in", "out" }) {
            QVERIFY(drop.exec(
                QStringLiteral("INSERT INTO entries (id, user_id, book_id, party_id, cost, io_type, "
                               "date) VALUES ('old-%1', '%2', '%3', '%4', %5, '%1', "
                               "'2024-01-01T10:00:00.000')")
                    .arg(QLatin1String(ioType), user, m_book, m_p1, old)));
            QVERIFY(drop.exec(
                QStringLiteral("INSERT INTO bank_transactions (id, user_id, bank_id, entry_id, cost, "
                               "io_type, date) VALUES ('old-%1', '%2', '%3', 'old-%1', %4, '%1', "
                               "'2024-01-01T10:00:00.000')")
                    .arg(QLatin1String(ioType), user, bank, old)));
        }
        for (const QString &table : { QStringLiteral("books"), QStringLiteral("parties") })
            QVERIFY(
                drop.exec(QStringLiteral("UPDATE %1 SET debt_sum = debt_sum + %2, claim_sum = claim_sum + %2 "
                                         "WHERE id IN ('%3', '%4')")
                              .arg(table, old, m_book, m_p1)));
    }
    QVERIFY(m_service.restart());
    m_calls = std::make_unique<ServiceCalls>(m_service.baseAddress(), m_token);
    QCOMPARE(driftedSums(), QStringList());
    const auto past
        = m_calls->post(QStringLiteral("book/transaction"), entryForm("in", 1, m_p1, {}, lines(2250)));
    QCOMPARE(past.status, 400);
    QVERIFY2(
        stockOf(commodity) == 12500000000000.01, qPrintable(QString::number(stockOf(commodity), 'f', 6)));
    QVERIFY(!entry("in", 1, m_p1, {}, lines(200)).isEmpty());
    QCOMPARE(driftedSums(), QStringList());

    // The service starts on it, counts them at the limit, and refuses what
    // would add to the account; its rows can still be deleted.
    const auto deposit = m_calls->post(QStringLiteral("bank/transaction"),
        ServiceCalls::form({ { "image", QVariant() }, { "description", "" }, { "ioType", "in" },
            { "cost", 10 }, { "type", "" }, { "date", "2024-02-03T10:00:00.000" }, { "bank", bank } }));
    QCOMPARE(deposit.status, 400);
    QCOMPARE(deposit.message(), QStringLiteral("با این مبلغ جمع حساب از حد مجاز بیشتر می شود"));
    QCOMPARE(
        m_calls->del(QStringLiteral("bank/transaction"), ServiceCalls::id(QStringLiteral("old-out"))).status,
        200);
    QCOMPARE(findById(m_calls->get(QStringLiteral("users")).object().value("bankList").toArray(), bank)
                 .value("balance")
                 .toInteger(),
        5000000000000000000);
}

QTEST_GUILESS_MAIN(ServiceLedgerTest)
#include "ServiceLedgerTest.moc"
