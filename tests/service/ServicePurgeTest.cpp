// A party, a book, a bank account or a commodity with tens of thousands of
// rows is deleted in one call: the reply is a success, every read passes
// the record by at once, and the sums, balances and stock it fed go back
// to what they were before it was made. Its rows and their photos go
// afterwards, in batches that leave another user's writes served (each
// timed against its own figures before the delete, in the same run), and a
// stop part-way leaves the rest to the next start. The rows are written
// straight into the service's database, sums and tallies recomputed.
#include "Database.h"
#include "Ledger.h"
#include "RawHttpClient.h"
#include "ServiceCalls.h"
#include "ServiceFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int bulkEntries = 12000;
constexpr int bulkParties = 3000;
constexpr int bulkOwnRows = 40000;
constexpr int photos = 4;
// Invoice lines naming a commodity, made before its own movements: a purge
// that looked for those through all of its rows would pass them all again
// in every batch.
constexpr int manyNamingLines = 300000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// What the user's record shows of every sum, balance and stock, by id.
QHash<QString, QString> figures(const QJsonObject &user)
{
    QHash<QString, QString> out;
    for (const QJsonValue &book : user.value("bookList").toArray()) {
        const QJsonObject b = book.toObject();
        out.insert(b.value("id").toString(),
            QStringLiteral("%1/%2").arg(b.value("debtSum").toInteger()).arg(b.value("claimSum").toInteger()));
        for (const QJsonValue &party : b.value("accountPartyList").toArray()) {
            const QJsonObject p = party.toObject();
            out.insert(p.value("id").toString(),
                QStringLiteral("%1/%2")
                    .arg(p.value("debtSum").toInteger())
                    .arg(p.value("claimSum").toInteger()));
        }
    }
    for (const QJsonValue &bank : user.value("bankList").toArray())
        out.insert(bank.toObject().value("id").toString(),
            QString::number(bank.toObject().value("balance").toInteger()));
    for (const QJsonValue &commodity : user.value("wareHouse").toObject().value("commodities").toArray())
        out.insert(commodity.toObject().value("id").toString(),
            QString::number(commodity.toObject().value("amount").toDouble(), 'f', 2));
    return out;
}

// Another user editing their profile without pause on a connection of
// their own, each call timed, until it is dropped.
class OtherUsersWrites {
public:
    OtherUsersWrites(int port, const QString &token)
        : m_thread([this, port, token] { run(port, token.toUtf8()); })
    {
    }
    ~OtherUsersWrites()
    {
        m_stop = true;
        m_thread.join();
    }
    OtherUsersWrites(const OtherUsersWrites &) = delete;
    OtherUsersWrites &operator=(const OtherUsersWrites &) = delete;

    [[nodiscard]] QList<double> times() const
    {
        const std::lock_guard lock(m_mutex);
        return m_times;
    }

private:
    void run(int port, const QByteArray &token)
    {
        // A connection serves a bounded number of calls and then closes, as
        // its last reply says: a long purge outlasts one, so a new one
        // follows it, as any client's would.
        std::optional<RawHttpClient> client(std::in_place, port);
        for (int i = 0; !m_stop; ++i) {
            const QByteArray body = R"({"name":"دیگری )" + QByteArray::number(i) + R"("})";
            const QByteArray call = "PATCH /ac/user HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
                + token + "\r\nContent-Type: application/json\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            QElapsedTimer timer;
            timer.start();
            const QByteArray reply
                = client->send(call) && client->readable(60000) ? client->readReply() : QByteArray();
            const bool answered = reply.startsWith("HTTP/1.1 200");
            if (reply.toLower().contains("\r\nconnection: close\r\n"))
                client.emplace(port);
            const std::lock_guard lock(m_mutex);
            m_times.append(answered ? double(timer.nsecsElapsed()) / 1e6 : 1e9);
        }
    }

    mutable std::mutex m_mutex;
    QList<double> m_times;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace

class ServicePurgeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aDeleteTakesItsRecordAtOnceAndItsRowsAfter_data();
    void aDeleteTakesItsRecordAtOnceAndItsRowsAfter();
    void aCommodityNamedByManyLinesIsPurgedPastThem();
    void aPurgeCutShortFinishesAtTheNextStart();
    void aReadHeldOpenKeepsTheWalBounded();
    void aPurgeFinishesUnderASteadyStreamOfReadsAndWrites();
    void cleanupTestCase();

private:
    QSqlDatabase db();
    bool exec(QSqlQuery &query, const QString &sql);
    QString create(const QString &path, const QJsonObject &fields);
    // Entries of `party` (in `book`), each with a goods line of the
    // commodity and a bank transaction of the bank; the first ones with a
    // photo. Returns the photo files.
    QStringList seedEntries(const QString &book, const QString &party, int count, const QString &prefix);
    // A bank account's or a commodity's own transactions or movements.
    void seedOwnRows(const QString &table, const QString &owner, int count, const QString &user = {});
    void seedNotes(const QString &party, int count);
    // Goods lines of the user's `entry` naming the commodity.
    void seedLines(const QString &user, const QString &entry, const QString &commodity, int count);
    // Another user's profile edits timed while nothing is purged, then
    // going on in `writes`.
    void startWrites(QList<double> &baseline, std::optional<OtherUsersWrites> &writes);
    // Another user's writes during a purge, against their baseline.
    void verifyWritesServed(const QString &what, const QList<double> &baseline, const QList<double> &during);
    [[nodiscard]] qint64 walBytes() const;
    // The service started again with a setting (none when `value` is empty).
    bool restartWith(const char *setting, const QByteArray &value);
    // A new book with one party in it.
    std::pair<QString, QString> bookAndParty(const QString &book, const QString &party);
    // The kept sums of the seeded records, as the service would have kept them.
    void recount();
    qint64 rowsLeft(const QString &kind, const QString &id);
    bool purgeQueueEmpty();
    [[nodiscard]] int port() const { return m_service.baseAddress().port(); }

    ServiceFixture m_service;
    std::unique_ptr<ServiceCalls> m_calls;
    QString m_token;
    QString m_otherToken;
    QString m_user;
    QString m_bank;
    QString m_commodity;
};

void ServicePurgeTest::initTestCase()
{
    QVERIFY(m_service.start());
    m_token = m_service.createUser(
        QStringLiteral("09120000041"), QStringLiteral("secret1"), QStringLiteral("حذف"));
    m_otherToken = m_service.createUser(
        QStringLiteral("09120000042"), QStringLiteral("secret2"), QStringLiteral("دیگری"));
    m_calls = std::make_unique<ServiceCalls>(m_service.baseAddress(), m_token);
    m_user = m_calls->get(QStringLiteral("users")).object().value("id").toString();
    m_bank = create(QStringLiteral("bank"),
        QJsonObject { { "name", "ملت" }, { "description", "" }, { "balance", 1000 } });
    m_commodity = create(QStringLiteral("commodity"),
        QJsonObject { { "name", "قند" }, { "unit", "کیلو" }, { "description", "" }, { "amount", 10 } });
    QVERIFY(!m_user.isEmpty() && !m_bank.isEmpty() && !m_commodity.isEmpty() && !m_otherToken.isEmpty());
}

void ServicePurgeTest::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(QStringLiteral("purge-check"));
}

QSqlDatabase ServicePurgeTest::db()
{
    if (QSqlDatabase::contains(QStringLiteral("purge-check")))
        return QSqlDatabase::database(QStringLiteral("purge-check"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("purge-check"));
    db.setDatabaseName(m_service.databasePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    if (!db.open())
        qWarning() << "cannot open the service's database";
    return db;
}

bool ServicePurgeTest::exec(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    qWarning() << query.lastError().text() << sql;
    return false;
}

QString ServicePurgeTest::create(const QString &path, const QJsonObject &fields)
{
    const auto reply = m_calls->post(path, fields);
    if (reply.status != 200)
        qWarning() << path << reply.status << reply.message();
    return reply.id();
}

QStringList ServicePurgeTest::seedEntries(
    const QString &book, const QString &party, int count, const QString &prefix)
{
    QSqlDatabase database = db();
    database.transaction();
    QSqlQuery entry(database);
    entry.prepare(QStringLiteral(
        "INSERT INTO entries (id, user_id, book_id, party_id, cost, io_type, date, image_id, image_type) "
        "VALUES (?, ?, ?, ?, ?, ?, '2024-01-01T10:00:00.000', ?, ?)"));
    QSqlQuery line(database);
    line.prepare(QStringLiteral("INSERT INTO movements (id, user_id, commodity_id, entry_id, amount, price, "
                                "io_type, date) VALUES (?, ?, ?, ?, ?, 5, ?, '2024-01-01T10:00:00.000')"));
    QSqlQuery transaction(database);
    transaction.prepare(
        QStringLiteral("INSERT INTO bank_transactions (id, user_id, bank_id, entry_id, cost, "
                       "io_type, date) VALUES (?, ?, ?, ?, ?, ?, '2024-01-01T10:00:00.000')"));
    QSqlQuery attachment(database);
    attachment.prepare(QStringLiteral(
        "INSERT INTO attachments (id, user_id, folder, extension) VALUES (?, ?, 'transaction', '.jpg')"));
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(prefix).arg(i);
        const QString io = i % 3 == 0 ? QStringLiteral("out") : QStringLiteral("in");
        const QVariant noText(QMetaType(QMetaType::QString));
        QVariant image = noText;
        if (i < photos) {
            image = id + QStringLiteral("-photo");
            const QString path = m_service.dataDirectory() + QStringLiteral("/transaction/")
                + image.toString() + QStringLiteral(".jpg");
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("jpeg");
            files.append(path);
            attachment.addBindValue(image);
            attachment.addBindValue(m_user);
            attachment.exec();
        }
        for (const QVariant &value :
            { QVariant(id), QVariant(m_user), QVariant(book), QVariant(party), QVariant(10 + i % 7),
                QVariant(io), image, image.isNull() ? noText : QVariant(QStringLiteral(".jpg")) })
            entry.addBindValue(value);
        line.addBindValue(id + QStringLiteral("-m"));
        line.addBindValue(m_user);
        line.addBindValue(m_commodity);
        line.addBindValue(id);
        line.addBindValue(0.25 * (1 + i % 4));
        line.addBindValue(io);
        transaction.addBindValue(id + QStringLiteral("-t"));
        transaction.addBindValue(m_user);
        transaction.addBindValue(m_bank);
        transaction.addBindValue(id);
        transaction.addBindValue(10 + i % 7);
        transaction.addBindValue(io);
        if (!entry.exec() || !line.exec() || !transaction.exec())
            qWarning() << entry.lastError().text() << line.lastError().text()
                       << transaction.lastError().text();
    }
    database.commit();
    return files;
}

void ServicePurgeTest::seedOwnRows(const QString &table, const QString &owner, int count, const QString &user)
{
    QSqlDatabase database = db();
    database.transaction();
    QSqlQuery row(database);
    row.prepare(table == QLatin1String("movements")
            ? QStringLiteral(
                "INSERT INTO movements (id, user_id, commodity_id, amount, price, io_type, date) "
                "VALUES (?, ?, ?, 1.5, 5, ?, '2024-01-01T10:00:00.000')")
            : QStringLiteral("INSERT INTO bank_transactions (id, user_id, bank_id, cost, io_type, date) "
                             "VALUES (?, ?, ?, 15, ?, '2024-01-01T10:00:00.000')"));
    for (int i = 0; i < count; ++i) {
        row.addBindValue(QStringLiteral("%1-own-%2").arg(owner).arg(i));
        row.addBindValue(user.isEmpty() ? m_user : user);
        row.addBindValue(owner);
        row.addBindValue(i % 2 == 0 ? QStringLiteral("in") : QStringLiteral("out"));
        if (!row.exec())
            qWarning() << row.lastError().text();
    }
    database.commit();
}

void ServicePurgeTest::seedNotes(const QString &party, int count)
{
    QSqlDatabase database = db();
    database.transaction();
    QSqlQuery note(database);
    note.prepare(QStringLiteral("INSERT INTO notes (id, user_id, party_id, text, date) VALUES (?, ?, ?, "
                                "'یادداشت', '2024-01-01T10:00:00.000')"));
    for (int i = 0; i < count; ++i) {
        note.addBindValue(QStringLiteral("%1-note-%2").arg(party).arg(i));
        note.addBindValue(m_user);
        note.addBindValue(party);
        if (!note.exec())
            qWarning() << note.lastError().text();
    }
    database.commit();
}

void ServicePurgeTest::seedLines(
    const QString &user, const QString &entry, const QString &commodity, int count)
{
    QSqlQuery lines(db());
    exec(lines,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
            "INSERT INTO movements (id, user_id, commodity_id, entry_id, amount, price, io_type, date) "
            "SELECT '%2-line-' || i, '%3', '%2', '%4', 0.5, 5, 'out', '2024-01-01T10:00:00.000' FROM n")
            .arg(count)
            .arg(commodity, user, entry));
}

void ServicePurgeTest::startWrites(QList<double> &baseline, std::optional<OtherUsersWrites> &writes)
{
    {
        const OtherUsersWrites before(port(), m_otherToken);
        QTRY_VERIFY_WITH_TIMEOUT(before.times().size() >= 30, 60000);
        baseline = before.times();
    }
    writes.emplace(port(), m_otherToken);
    QTRY_VERIFY_WITH_TIMEOUT(!writes->times().isEmpty(), 60000);
}

void ServicePurgeTest::verifyWritesServed(
    const QString &what, const QList<double> &baseline, const QList<double> &during)
{
    const double longest = *std::max_element(during.cbegin(), during.cend());
    qInfo("%s: another user's write %.1f ms (median) and %.1f ms at most before, %.1f ms median and %.1f ms "
          "at most over %lld writes during the purge",
        qPrintable(what), median(baseline), *std::max_element(baseline.cbegin(), baseline.cend()),
        median(during), longest, qint64(during.size()));
    QVERIFY2(median(during) < 3 * median(baseline) + 50,
        qPrintable(QStringLiteral("another user's write took %1 ms during the purge").arg(median(during))));
    // The bound on the longest is loose for a loaded machine, and far below
    // a delete of this size held whole.
    QVERIFY2(longest < *std::max_element(baseline.cbegin(), baseline.cend()) + 1000,
        qPrintable(QStringLiteral("another user's write waited %1 ms during the purge").arg(longest)));
}

bool ServicePurgeTest::restartWith(const char *setting, const QByteArray &value)
{
    if (value.isEmpty())
        qunsetenv(setting);
    else
        qputenv(setting, value);
    if (!m_service.restart())
        return false;
    m_calls = std::make_unique<ServiceCalls>(m_service.baseAddress(), m_token);
    return true;
}

std::pair<QString, QString> ServicePurgeTest::bookAndParty(const QString &book, const QString &party)
{
    const QString bookId = create(QStringLiteral("book"),
        QJsonObject { { "name", book }, { "description", "" }, { "currency", "ریال" } });
    return { bookId,
        create(QStringLiteral("accountParty"),
            QJsonObject { { "name", party }, { "bookId", bookId }, { "phoneNumber", "" } }) };
}

qint64 ServicePurgeTest::walBytes() const
{
    return QFileInfo(m_service.databasePath() + QStringLiteral("-wal")).size();
}

void ServicePurgeTest::recount()
{
    QSqlQuery query(db());
    const char *const statements[] = {
        R"(UPDATE parties SET
            debt_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = parties.id AND io_type = 'out'),
            claim_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = parties.id AND io_type = 'in'))",
        R"(UPDATE books SET
            debt_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = books.id AND io_type = 'in'),
            claim_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = books.id AND io_type = 'out'))",
        R"(UPDATE banks SET balance = opening_balance + (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN cost
            ELSE -cost END), 0) FROM bank_transactions WHERE bank_id = banks.id))",
        R"(UPDATE commodities SET amount = ROUND(opening_amount + (SELECT COALESCE(SUM(CASE io_type WHEN 'in'
            THEN amount ELSE -amount END), 0) FROM movements WHERE commodity_id = commodities.id), 2))",
    };
    for (const char *statement : statements)
        exec(query, QString::fromUtf8(statement));
    for (const char *statement : Database::tallyRecountStatements())
        exec(query, QString::fromUtf8(statement));
}

qint64 ServicePurgeTest::rowsLeft(const QString &kind, const QString &id)
{
    const QString count = kind == QLatin1String("commodity")
        ? QStringLiteral("SELECT COUNT(*) FROM movements WHERE commodity_id = :id AND entry_id IS NULL")
        : kind == QLatin1String("bank")
        ? QStringLiteral("SELECT (SELECT COUNT(*) FROM bank_transactions WHERE bank_id = :id) "
                         "+ (SELECT COUNT(*) FROM banks WHERE id = :id)")
        : kind == QLatin1String("party")
        ? QStringLiteral("SELECT (SELECT COUNT(*) FROM entries WHERE party_id = :id) "
                         "+ (SELECT COUNT(*) FROM notes WHERE party_id = :id) "
                         "+ (SELECT COUNT(*) FROM parties WHERE id = :id)")
        : QStringLiteral("SELECT (SELECT COUNT(*) FROM entries WHERE book_id = :id) "
                         "+ (SELECT COUNT(*) FROM parties WHERE book_id = :id) "
                         "+ (SELECT COUNT(*) FROM books WHERE id = :id)");
    QSqlQuery query(db());
    query.prepare(count);
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool ServicePurgeTest::purgeQueueEmpty()
{
    QSqlQuery query(db());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM purges")) && query.next()
        && query.value(0).toInt() == 0;
}

void ServicePurgeTest::aDeleteTakesItsRecordAtOnceAndItsRowsAfter_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("party") << "party";
    QTest::newRow("book") << "book";
    QTest::newRow("bank") << "bank";
    QTest::newRow("commodity") << "commodity";
}

void ServicePurgeTest::aDeleteTakesItsRecordAtOnceAndItsRowsAfter()
{
    QFETCH(QString, kind);
    const QString name = QStringLiteral("حذفی ") + kind;
    // A book and party that stay, with an entry of their own in the bank
    // account and the commodity the doomed records also feed.
    const QString keptBook = create(QStringLiteral("book"),
        QJsonObject { { "name", QStringLiteral("دفتر ماندنی ") + kind }, { "description", "" },
            { "currency", "ریال" } });
    const QString keptParty = create(QStringLiteral("accountParty"),
        QJsonObject { { "name", "ماندنی" }, { "bookId", keptBook }, { "phoneNumber", "" } });
    QVERIFY(!keptBook.isEmpty() && !keptParty.isEmpty());
    seedEntries(keptBook, keptParty, 3, QStringLiteral("kept-") + kind);
    recount();
    QHash<QString, QString> before = figures(m_calls->get(QStringLiteral("users")).object());

    QString doomed;
    QString linkedEntry; // an entry that names the doomed bank account
    QString listPath; // a read of the record's own rows
    QStringList files;
    if (kind == QLatin1String("party")) {
        doomed = create(QStringLiteral("accountParty"),
            QJsonObject { { "name", name }, { "bookId", keptBook }, { "phoneNumber", "" } });
        files = seedEntries(keptBook, doomed, bulkEntries, doomed);
        seedNotes(doomed, bulkEntries);
        listPath = QStringLiteral("accountParty/note");
    } else if (kind == QLatin1String("book")) {
        doomed = create(QStringLiteral("book"),
            QJsonObject { { "name", name }, { "description", "" }, { "currency", "ریال" } });
        QSqlQuery parties(db());
        QVERIFY(exec(parties,
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                "INSERT INTO parties (id, user_id, book_id, name, updated_at) SELECT '%2-p-' || i, "
                "'%3', '%2', 'طرف ' || i, '2024-01-01T10:00:00.000' FROM n")
                .arg(bulkParties)
                .arg(doomed, m_user)));
        for (int i = 0; i < 4; ++i)
            files += seedEntries(doomed, QStringLiteral("%1-p-%2").arg(doomed).arg(i), bulkEntries / 4,
                QStringLiteral("%1-%2").arg(doomed).arg(i));
        listPath = QStringLiteral("book/ap");
    } else if (kind == QLatin1String("bank")) {
        doomed = create(QStringLiteral("bank"),
            QJsonObject { { "name", name }, { "description", "" }, { "balance", 7 } });
        seedOwnRows(QStringLiteral("bank_transactions"), doomed, bulkOwnRows);
        listPath = QStringLiteral("bank/transactions");
        // It stays, without a bank, and its figures in the book with it.
        linkedEntry
            = m_calls
                  ->post(QStringLiteral("book/transaction"),
                      ServiceCalls::form({ { "description", "" }, { "ioType", "in" },
                          { "accountParty", keptParty }, { "cost", 500 },
                          { "date", "2024-02-01T10:00:00.000" }, { "book", keptBook }, { "bank", doomed } }))
                  .id();
        QVERIFY(!linkedEntry.isEmpty());
        before = figures(m_calls->get(QStringLiteral("users")).object());
        before.remove(doomed);
    } else {
        doomed = create(QStringLiteral("commodity"),
            QJsonObject { { "name", name }, { "unit", "کیلو" }, { "description", "" }, { "amount", 3 } });
        seedOwnRows(QStringLiteral("movements"), doomed, bulkOwnRows);
        listPath = QStringLiteral("warehouse/io");
    }
    QVERIFY(!doomed.isEmpty());
    recount();
    QCOMPARE(Ledger::mismatches(db()), QStringList());
    QCOMPARE(m_calls->get(listPath, ServiceCalls::id(doomed)).status, 200);
    for (const QString &file : files)
        QVERIFY(QFile::exists(file));
    if (kind == QLatin1String("party") || kind == QLatin1String("book"))
        QVERIFY(figures(m_calls->get(QStringLiteral("users")).object()) != before);

    QList<double> baseline;
    std::optional<OtherUsersWrites> writes;
    startWrites(baseline, writes);
    if (QTest::currentTestFailed())
        return;
    QElapsedTimer timer;
    timer.start();
    const QString path = kind == QLatin1String("party") ? QStringLiteral("accountParty") : kind;
    const auto deleted = m_calls->del(path, ServiceCalls::id(doomed));
    const qint64 deleteMs = timer.elapsed();
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.id(), doomed);
    // It answered before its rows went, not after.
    const qint64 leftAtFirst = rowsLeft(kind, doomed);
    QVERIFY(leftAtFirst > 0);

    // Passed by at once, its figures gone, while its rows are still there.
    const QJsonObject user = m_calls->get(QStringLiteral("users")).object();
    QHash<QString, QString> after = figures(user);
    if (kind == QLatin1String("commodity"))
        QVERIFY(!after.contains(doomed));
    QCOMPARE(after, before);
    QCOMPARE(m_calls->get(listPath, ServiceCalls::id(doomed)).status, 404);
    QCOMPARE(m_calls->del(path, ServiceCalls::id(doomed)).status, 404);
    // Nor can one of its rows be reached on its own (the last ones, which
    // the purge reaches last).
    if (kind == QLatin1String("party") || kind == QLatin1String("book")) {
        const QString row = kind == QLatin1String("party")
            ? QStringLiteral("%1-%2").arg(doomed).arg(bulkEntries - 1)
            : QStringLiteral("%1-3-%2").arg(doomed).arg(bulkEntries / 4 - 1);
        QCOMPARE(
            m_calls->del(QStringLiteral("book/transaction"), {}, QJsonObject { { "id", row } }).status, 404);
        QCOMPARE(
            m_calls->del(QStringLiteral("bank/transaction"), ServiceCalls::id(row + QStringLiteral("-t")))
                .status,
            404);
    } else if (kind == QLatin1String("bank")) {
        QCOMPARE(m_calls
                     ->del(QStringLiteral("bank/transaction"),
                         ServiceCalls::id(QStringLiteral("%1-own-%2").arg(doomed).arg(bulkOwnRows - 1)))
                     .status,
            404);
    } else {
        QCOMPARE(m_calls
                     ->del(QStringLiteral("warehouse/io"),
                         ServiceCalls::id(QStringLiteral("%1-own-%2").arg(doomed).arg(bulkOwnRows - 1)))
                     .status,
            404);
    }
    QCOMPARE(Ledger::mismatches(db()), QStringList());
    if (!linkedEntry.isEmpty()) {
        const QJsonArray entries
            = m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(keptBook)).array();
        const auto linked = std::find_if(entries.begin(), entries.end(),
            [&](const QJsonValue &e) { return e.toObject().value("id").toString() == linkedEntry; });
        QVERIFY(linked != entries.end());
        QVERIFY((*linked).toObject().value("bank").isNull());
        QVERIFY((*linked).toObject().value("bankTransaction").isNull());
    }
    if (kind == QLatin1String("party")) {
        for (const QJsonValue &e :
            m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(keptBook)).array())
            QCOMPARE(e.toObject().value("accountParty").toString(), keptParty);
    }
    if (kind == QLatin1String("party") || kind == QLatin1String("book")) {
        // The bank account's and the commodity's lists keep the other entries' rows only.
        const QJsonArray transactions
            = m_calls->get(QStringLiteral("bank/transactions"), ServiceCalls::id(m_bank)).array();
        QVERIFY(!transactions.isEmpty());
        for (const QJsonValue &t : transactions) {
            const QJsonObject party = t.toObject().value("accountParty").toObject();
            QVERIFY(party.value("id").toString() != doomed);
            QVERIFY(party.value("book").toObject().value("id").toString() != doomed);
        }
        const QJsonArray lines
            = m_calls->get(QStringLiteral("warehouse/io"), ServiceCalls::id(m_commodity)).array();
        QVERIFY(!lines.isEmpty());
        for (const QJsonValue &line : lines) {
            QVERIFY(line.toObject().value("accountPartyName").toString() != name);
            QVERIFY(line.toObject().value("bookName").toString() != name);
        }
    }
    // Its name is free again at once.
    if (kind != QLatin1String("party")) {
        const QString again = kind == QLatin1String("book")
            ? create(QStringLiteral("book"),
                QJsonObject { { "name", name }, { "description", "" }, { "currency", "ریال" } })
            : kind == QLatin1String("bank")
            ? create(QStringLiteral("bank"),
                QJsonObject { { "name", name }, { "description", "" }, { "balance", 0 } })
            : create(QStringLiteral("commodity"),
                QJsonObject { { "name", name }, { "unit", "کیلو" }, { "description", "" }, { "amount", 0 } });
        QVERIFY(!again.isEmpty());
        QCOMPARE(m_calls->del(path, ServiceCalls::id(again)).status, 200);
    }

    // Another user's writes were served all along while the rows went.
    QTRY_VERIFY_WITH_TIMEOUT(rowsLeft(kind, doomed) == 0 && purgeQueueEmpty(), 120000);
    const QList<double> during = writes->times();
    writes.reset();
    qInfo("%s: delete answered in %lld ms with %lld rows left to purge", qPrintable(kind), deleteMs,
        leftAtFirst);
    verifyWritesServed(kind, baseline, during);
    if (QTest::currentTestFailed())
        return;

    for (const QString &file : files)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    QSqlQuery attachments(db());
    QVERIFY(exec(
        attachments, QStringLiteral("SELECT COUNT(*) FROM attachments WHERE id LIKE '%1%'").arg(doomed)));
    QVERIFY(attachments.next());
    QCOMPARE(attachments.value(0).toInt(), 0);
    QCOMPARE(Ledger::mismatches(db()), QStringList());
    QCOMPARE(figures(m_calls->get(QStringLiteral("users")).object()), before);
}

// A commodity named by many invoice lines, made before its own movements:
// each batch of its purge finds the next of its own movements through their
// own index, not by passing all those lines again, so another user's writes
// are served as before meanwhile. The invoice keeps its lines. The lines
// are another trader's, whose whole record no read here builds.
void ServicePurgeTest::aCommodityNamedByManyLinesIsPurgedPastThem()
{
    // However many rows a batch may take, it stops at its time.
    QVERIFY(restartWith("NILAR_SERVICE_PURGE_BATCH_ROWS", "1000000"));
    ServiceCalls calls(m_service.baseAddress(),
        m_service.createUser(
            QStringLiteral("09120000043"), QStringLiteral("secret3"), QStringLiteral("انبوه")));
    const QString user = calls.get(QStringLiteral("users")).object().value("id").toString();
    const QString commodity = calls
                                  .post(QStringLiteral("commodity"),
                                      QJsonObject { { "name", "پرفروش" }, { "unit", "کیلو" },
                                          { "description", "" }, { "amount", 3 } })
                                  .id();
    const QString book
        = calls
              .post(QStringLiteral("book"),
                  QJsonObject { { "name", "دفتر فروش" }, { "description", "" }, { "currency", "ریال" } })
              .id();
    const QString party
        = calls
              .post(QStringLiteral("accountParty"),
                  QJsonObject { { "name", "خریدار" }, { "bookId", book }, { "phoneNumber", "" } })
              .id();
    QVERIFY(!user.isEmpty() && !commodity.isEmpty() && !book.isEmpty() && !party.isEmpty());
    QSqlQuery invoice(db());
    QVERIFY(exec(invoice,
        QStringLiteral("INSERT INTO entries (id, user_id, book_id, party_id, cost, io_type, date) "
                       "VALUES ('many-lines', '%1', '%2', '%3', 10, 'out', '2024-01-01T10:00:00.000')")
            .arg(user, book, party)));
    seedLines(user, QStringLiteral("many-lines"), commodity, manyNamingLines);
    seedOwnRows(QStringLiteral("movements"), commodity, 2 * bulkOwnRows, user);
    recount();
    QCOMPARE(Ledger::mismatches(db()), QStringList());

    QList<double> baseline;
    std::optional<OtherUsersWrites> writes;
    startWrites(baseline, writes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(calls.del(QStringLiteral("commodity"), ServiceCalls::id(commodity)).status, 200);
    QTRY_VERIFY_WITH_TIMEOUT(
        rowsLeft(QStringLiteral("commodity"), commodity) == 0 && purgeQueueEmpty(), 120000);
    const QList<double> during = writes->times();
    writes.reset();
    verifyWritesServed(
        QStringLiteral("a commodity named by %1 lines").arg(manyNamingLines), baseline, during);
    if (QTest::currentTestFailed())
        return;
    const double longest = *std::max_element(during.cbegin(), during.cend());
    QVERIFY2(longest < std::max(500.0, 2 * *std::max_element(baseline.cbegin(), baseline.cend())),
        qPrintable(QStringLiteral("another user's write waited %1 ms during the purge").arg(longest)));
    qunsetenv("NILAR_SERVICE_PURGE_BATCH_ROWS");

    QCOMPARE(calls.get(QStringLiteral("warehouse/io"), ServiceCalls::id(commodity)).status, 404);
    QVERIFY(exec(invoice, QStringLiteral("SELECT COUNT(*) FROM movements WHERE entry_id = 'many-lines'")));
    QVERIFY(invoice.next());
    QCOMPARE(invoice.value(0).toInt(), manyNamingLines);
    invoice.finish();
    QCOMPARE(Ledger::mismatches(db()), QStringList());
}

// A book's purge stopped part-way by the end of the service (batches of
// ten rows, so it is sure to be part-way) goes on when it starts again.
void ServicePurgeTest::aPurgeCutShortFinishesAtTheNextStart()
{
    QVERIFY(restartWith("NILAR_SERVICE_PURGE_BATCH_ROWS", "10"));
    const QHash<QString, QString> before = figures(m_calls->get(QStringLiteral("users")).object());
    const auto [book, party] = bookAndParty(QStringLiteral("دفتر نیمه"), QStringLiteral("نیمه"));
    const QStringList files = seedEntries(book, party, 5000, book);
    recount();

    QCOMPARE(m_calls->del(QStringLiteral("book"), ServiceCalls::id(book)).status, 200);
    m_service.stop();
    const qint64 left = rowsLeft(QStringLiteral("book"), book);
    QVERIFY2(left > 0, "the purge ended before the stop");
    QVERIFY(!purgeQueueEmpty());

    QVERIFY(restartWith("NILAR_SERVICE_PURGE_BATCH_ROWS", {}));
    QCOMPARE(m_calls->get(QStringLiteral("book/ap"), ServiceCalls::id(book)).status, 404);
    QTRY_VERIFY_WITH_TIMEOUT(rowsLeft(QStringLiteral("book"), book) == 0 && purgeQueueEmpty(), 60000);
    for (const QString &file : files)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    QCOMPARE(Ledger::mismatches(db()), QStringList());
    QCOMPARE(figures(m_calls->get(QStringLiteral("users")).object()), before);
}

// A read held open keeps the WAL from starting over: the purge waits for
// it once the WAL has grown past its bound (lowered to 1 MiB here) instead
// of filling it, another user's writes are served meanwhile, and once the
// read ends the purge finishes.
void ServicePurgeTest::aReadHeldOpenKeepsTheWalBounded()
{
    QVERIFY(restartWith("NILAR_SERVICE_PURGE_WAL_MIB", "1"));
    const QHash<QString, QString> before = figures(m_calls->get(QStringLiteral("users")).object());
    const auto [book, party] = bookAndParty(QStringLiteral("دفتر خوانده"), QStringLiteral("خوانده"));
    QVERIFY(!book.isEmpty() && !party.isEmpty());
    seedEntries(book, party, bulkEntries, party);
    recount();

    // The WAL starts empty, so that what the file holds is what was
    // written while the read is held.
    QSqlQuery truncate(db());
    QVERIFY(exec(truncate, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    QVERIFY(truncate.next());
    QCOMPARE(truncate.value(0).toInt(), 0);
    truncate.finish();
    QCOMPARE(walBytes(), 0);

    qint64 entriesSeen = 0;
    {
        QSqlDatabase reader
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("held-read"));
        reader.setDatabaseName(m_service.databasePath());
        QVERIFY(reader.open());
        QVERIFY(reader.transaction());
        QSqlQuery read(reader);
        QVERIFY(exec(read, QStringLiteral("SELECT COUNT(*) FROM entries WHERE party_id = '%1'").arg(party)));
        QVERIFY(read.next());
        entriesSeen = read.value(0).toLongLong();

        QCOMPARE(m_calls->del(QStringLiteral("accountParty"), ServiceCalls::id(party)).status, 200);
        {
            // Turns of the write lock go round: a purge going on has had
            // its batches between these.
            const OtherUsersWrites writes(port(), m_otherToken);
            QTRY_VERIFY_WITH_TIMEOUT(writes.times().size() >= 60, 60000);
            for (const double ms : writes.times())
                QVERIFY2(ms < 1e9, "another user's write failed");
        }
        const qint64 held = walBytes();
        qInfo("with a read held open, the WAL is %lld KiB and %lld rows wait", held >> 10,
            rowsLeft(QStringLiteral("party"), party));
        QVERIFY2(
            held < qint64(6) << 20, qPrintable(QStringLiteral("the WAL grew to %1 KiB").arg(held >> 10)));
        QVERIFY(rowsLeft(QStringLiteral("party"), party) > 0);

        // The read still sees what it began with.
        QVERIFY(exec(read, QStringLiteral("SELECT COUNT(*) FROM entries WHERE party_id = '%1'").arg(party)));
        QVERIFY(read.next());
        QCOMPARE(read.value(0).toLongLong(), entriesSeen);
        read.finish();
        QVERIFY(reader.commit());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("held-read"));
    QCOMPARE(entriesSeen, qint64(bulkEntries));

    QTRY_VERIFY_WITH_TIMEOUT(rowsLeft(QStringLiteral("party"), party) == 0 && purgeQueueEmpty(), 60000);
    QCOMPARE(Ledger::mismatches(db()), QStringList());
    // The book stays, without the party's entries.
    QHash<QString, QString> after = figures(m_calls->get(QStringLiteral("users")).object());
    QCOMPARE(after.take(book), QStringLiteral("0/0"));
    QCOMPARE(after, before);
    QVERIFY(restartWith("NILAR_SERVICE_PURGE_WAL_MIB", {}));
}

// Reads that overlap without pause, while another user writes, keep a
// little of the WAL from being copied at every moment (the latest write's
// pages, until the read begun before it ends), and so keep the WAL from
// starting over: it grows past its bound (lowered to 1 MiB here) though no
// read holds more than a few pages of it. The purge goes on all the same,
// and each of the user's writes is served.
void ServicePurgeTest::aPurgeFinishesUnderASteadyStreamOfReadsAndWrites()
{
    QVERIFY(restartWith("NILAR_SERVICE_PURGE_WAL_MIB", "1"));
    const auto [book, party] = bookAndParty(QStringLiteral("دفتر پرخواننده"), QStringLiteral("پرخواننده"));
    QVERIFY(!book.isEmpty() && !party.isEmpty());
    seedEntries(book, party, bulkEntries / 3, party);
    recount();

    // Three connections of reads in turn: after each write a read begins,
    // and the one begun two writes ago ends, so that one begun before the
    // latest write is always open.
    constexpr int readers = 3;
    std::vector<QSqlDatabase> reads;
    for (int i = 0; i < readers; ++i) {
        reads.push_back(
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stream-read-%1").arg(i)));
        reads.back().setDatabaseName(m_service.databasePath());
        reads.back().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        QVERIFY(reads.back().open());
    }
    const auto beginRead = [&](QSqlDatabase &reader) {
        QSqlQuery read(reader);
        return reader.transaction() && exec(read, QStringLiteral("SELECT COUNT(*) FROM users"))
            && read.next();
    };
    QElapsedTimer timer;
    timer.start();
    // A connection answers so many calls, then closes: a new one now and then.
    std::optional<RawHttpClient> writer;
    const auto write = [&](int i) {
        if (i % 500 == 0)
            writer.emplace(port());
        const QByteArray body = R"({"name":"پیوسته )" + QByteArray::number(i) + R"("})";
        return writer->send("PATCH /ac/user HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
                   + m_otherToken.toUtf8() + "\r\nContent-Type: application/json\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\n\r\n" + body)
            && writer->readable(60000) && writer->readReply().startsWith("HTTP/1.1 200");
    };
    QVERIFY(write(0) && beginRead(reads[0]) && write(1) && beginRead(reads[1]));

    QCOMPARE(m_calls->del(QStringLiteral("accountParty"), ServiceCalls::id(party)).status, 200);
    timer.restart();
    int written = 2;
    bool purged = false;
    while (!purged && timer.elapsed() < 30000) {
        QVERIFY2(write(written), "another user's write failed");
        QVERIFY(beginRead(reads[written % readers]));
        QVERIFY(reads[(written + 1) % readers].commit());
        ++written;
        purged = rowsLeft(QStringLiteral("party"), party) == 0 && purgeQueueEmpty();
    }
    const qint64 wal = walBytes();
    for (QSqlDatabase &reader : reads) {
        reader.commit();
        reader.close();
    }
    reads.clear();
    for (int i = 0; i < readers; ++i)
        QSqlDatabase::removeDatabase(QStringLiteral("stream-read-%1").arg(i));
    qInfo("after %d writes under overlapping reads, %lld rows are left to purge, the WAL is %lld KiB",
        written, rowsLeft(QStringLiteral("party"), party), wal >> 10);
    QVERIFY2(purged, "the purge stood still while reads and writes went on");
    QCOMPARE(Ledger::mismatches(db()), QStringList());
    QVERIFY(restartWith("NILAR_SERVICE_PURGE_WAL_MIB", {}));
}

QTEST_GUILESS_MAIN(ServicePurgeTest)
#include "ServicePurgeTest.moc"
