#include "Database.h"

#include "ApiException.h"

#include <QDebug>
#include <QSqlError>
#include <atomic>
#include <map>

namespace {

// The schema, one statement each. Money columns are INTEGER Rial (goods
// prices INTEGER Toman); quantities are REAL because stock may be fractional.
const char *const schemaStatements[] = {
    R"(CREATE TABLE IF NOT EXISTS users (
        id TEXT PRIMARY KEY,
        phone TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        password_hash TEXT NOT NULL,
        verified INTEGER NOT NULL DEFAULT 0,
        code_hash TEXT,
        code_attempts INTEGER NOT NULL DEFAULT 0,
        signed_up_at INTEGER NOT NULL DEFAULT 0,
        card_number TEXT,
        card_holder TEXT,
        sms_credit INTEGER NOT NULL DEFAULT 0,
        warehouse_id TEXT NOT NULL))",
    // last_used: seconds since the epoch; a session ends when unused too long.
    R"(CREATE TABLE IF NOT EXISTS tokens (
        token_hash TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        last_used INTEGER NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS tokens_user ON tokens (user_id))",
    // Uses of the sign-in allowances per phone number (Auth::Limit).
    R"(CREATE TABLE IF NOT EXISTS auth_allowances (
        phone TEXT NOT NULL,
        kind TEXT NOT NULL,
        window_start INTEGER NOT NULL,
        uses INTEGER NOT NULL,
        last_at INTEGER NOT NULL,
        PRIMARY KEY (phone, kind)))",
    R"(CREATE INDEX IF NOT EXISTS auth_allowances_last ON auth_allowances (last_at))",
    R"(CREATE TABLE IF NOT EXISTS books (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        currency TEXT NOT NULL,
        debt_sum INTEGER NOT NULL DEFAULT 0,
        claim_sum INTEGER NOT NULL DEFAULT 0,
        UNIQUE (user_id, name)))",
    R"(CREATE TABLE IF NOT EXISTS parties (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        book_id TEXT NOT NULL REFERENCES books(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        phone TEXT NOT NULL DEFAULT '',
        debt_sum INTEGER NOT NULL DEFAULT 0,
        claim_sum INTEGER NOT NULL DEFAULT 0,
        updated_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS entries (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        book_id TEXT NOT NULL REFERENCES books(id) ON DELETE CASCADE,
        party_id TEXT NOT NULL REFERENCES parties(id) ON DELETE CASCADE,
        cost INTEGER NOT NULL,
        io_type TEXT NOT NULL CHECK (io_type IN ('in', 'out')),
        type TEXT,
        description TEXT,
        date TEXT NOT NULL,
        image_id TEXT,
        image_type TEXT))",
    R"(CREATE TABLE IF NOT EXISTS notes (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        party_id TEXT NOT NULL REFERENCES parties(id) ON DELETE CASCADE,
        text TEXT NOT NULL,
        date TEXT NOT NULL))",
    // A deleted commodity stays as a row (deleted = 1) so that the goods
    // lines of past invoices keep pointing at something.
    R"(CREATE TABLE IF NOT EXISTS commodities (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        unit TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        opening_amount REAL NOT NULL DEFAULT 0,
        amount REAL NOT NULL DEFAULT 0,
        buy_price INTEGER,
        sell_price INTEGER,
        image_id TEXT,
        image_type TEXT,
        deleted INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS commodities_name
        ON commodities (user_id, name) WHERE deleted = 0)",
    // Stock movements; a goods line of an entry is a movement with entry_id.
    R"(CREATE TABLE IF NOT EXISTS movements (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        commodity_id TEXT NOT NULL REFERENCES commodities(id),
        entry_id TEXT REFERENCES entries(id) ON DELETE CASCADE,
        amount REAL NOT NULL,
        price INTEGER NOT NULL,
        io_type TEXT NOT NULL CHECK (io_type IN ('in', 'out')),
        description TEXT,
        date TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS movements_commodity ON movements (commodity_id))",
    R"(CREATE INDEX IF NOT EXISTS movements_entry ON movements (entry_id))",
    R"(CREATE TABLE IF NOT EXISTS banks (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        opening_balance INTEGER NOT NULL DEFAULT 0,
        balance INTEGER NOT NULL DEFAULT 0,
        UNIQUE (user_id, name)))",
    // A bank transaction made for an entry carries entry_id; the entry's
    // "bank" and "bankTransaction" are read from here.
    R"(CREATE TABLE IF NOT EXISTS bank_transactions (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        bank_id TEXT NOT NULL REFERENCES banks(id) ON DELETE CASCADE,
        entry_id TEXT UNIQUE REFERENCES entries(id) ON DELETE CASCADE,
        cost INTEGER NOT NULL,
        io_type TEXT NOT NULL CHECK (io_type IN ('in', 'out')),
        type TEXT,
        description TEXT,
        date TEXT NOT NULL,
        image_id TEXT,
        image_type TEXT))",
    R"(CREATE INDEX IF NOT EXISTS bank_transactions_bank ON bank_transactions (bank_id))",
    R"(CREATE TABLE IF NOT EXISTS attachments (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        folder TEXT NOT NULL CHECK (folder IN ('commodity', 'transaction')),
        extension TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS entries_book ON entries (book_id))",
    R"(CREATE INDEX IF NOT EXISTS entries_party ON entries (party_id))",
    R"(CREATE INDEX IF NOT EXISTS parties_book ON parties (book_id))",
    R"(CREATE INDEX IF NOT EXISTS notes_party ON notes (party_id))",
};

// Columns added since a database may have been made: a statement that fails
// found its column there already. Sessions of before then have ended.
const char *const addedColumns[] = {
    "ALTER TABLE users ADD COLUMN signed_up_at INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE tokens ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0",
};

std::atomic<quint64> nextSerial { 1 };

// The connections this thread opened, closed when the thread ends.
struct ThreadConnections {
    std::map<quint64, QString> names;
    ThreadConnections() = default;
    ThreadConnections(const ThreadConnections &) = delete;
    ThreadConnections &operator=(const ThreadConnections &) = delete;
    ~ThreadConnections()
    {
        for (const auto &[serial, name] : names) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};

thread_local ThreadConnections threadConnections;
std::atomic<quint64> nextConnection { 1 };

} // namespace

Database::Database(QString path)
    : m_path(std::move(path))
    , m_serial(nextSerial++)
{
}

QSqlDatabase Database::connection() const
{
    const auto found = threadConnections.names.find(m_serial);
    if (found != threadConnections.names.end())
        return QSqlDatabase::database(found->second, false);

    const QString name = QStringLiteral("nilar-%1-%2").arg(m_serial).arg(nextConnection++);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    threadConnections.names.emplace(m_serial, name);
    if (!db.open()) {
        qWarning() << "cannot open database" << db.lastError().text();
        throw ApiException(503, QStringLiteral("سرور در دسترس نیست، دوباره تلاش کنید"));
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return db;
}

bool Database::initialise(QString *error)
{
    try {
        QSqlDatabase db = connection();
        QSqlQuery wal(db);
        if (!wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !wal.next()
            || wal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("cannot switch the database to WAL mode");
            return false;
        }
        for (const char *statement : schemaStatements)
            runSql(db, QString::fromUtf8(statement));
        for (const char *statement : addedColumns)
            QSqlQuery(db).exec(QString::fromUtf8(statement));
        return true;
    } catch (const ApiException &) {
        *error = QStringLiteral("cannot open or create the database at ") + m_path;
        return false;
    }
}

QSqlQuery runSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        qWarning() << "SQL prepare failed:" << query.lastError().text() << sql;
        throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "SQL failed:" << query.lastError().text() << sql;
        throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
    }
    return query;
}

QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = runSql(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}
