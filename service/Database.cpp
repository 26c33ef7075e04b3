#include "Database.h"

#include "ApiException.h"
#include "Ledger.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace {

// How much of the database file each connection maps (the file's size, up
// to this): room for many large books.
constexpr qint64 mappedBytes = qint64(1) << 30;

// What the WAL file is cut back to when it starts over.
constexpr qint64 keptWalBytes = qint64(16) << 20;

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
        deleted INTEGER NOT NULL DEFAULT 0,
        moved REAL NOT NULL DEFAULT 0))",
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
    // A commodity's own movements, found without passing the invoice lines
    // that name it (a purge reads them batch by batch).
    R"(CREATE INDEX IF NOT EXISTS movements_own ON movements (commodity_id) WHERE entry_id IS NULL)",
    // The user record reads all of a user's goods lines at once.
    R"(CREATE INDEX IF NOT EXISTS movements_user ON movements (user_id))",
    R"(CREATE TABLE IF NOT EXISTS banks (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        opening_balance INTEGER NOT NULL DEFAULT 0,
        balance INTEGER NOT NULL DEFAULT 0,
        moved INTEGER NOT NULL DEFAULT 0,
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
    // A book's entries are listed by date: the index gives them in order.
    R"(CREATE INDEX IF NOT EXISTS entries_book_date ON entries (book_id, date))",
    R"(CREATE INDEX IF NOT EXISTS entries_party ON entries (party_id))",
    R"(CREATE INDEX IF NOT EXISTS parties_book ON parties (book_id))",
    R"(CREATE INDEX IF NOT EXISTS notes_party ON notes (party_id))",
    // What each party's and each book's entries feed into a bank balance
    // and into a stock, kept running with the sums, so that a party or a
    // book leaves the balances and the stock at once when it is deleted.
    R"(CREATE TABLE IF NOT EXISTS bank_tallies (
        owner_id TEXT NOT NULL,
        bank_id TEXT NOT NULL,
        amount INTEGER NOT NULL,
        moved INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (owner_id, bank_id)) WITHOUT ROWID)",
    R"(CREATE INDEX IF NOT EXISTS bank_tallies_bank ON bank_tallies (bank_id))",
    R"(CREATE TABLE IF NOT EXISTS stock_tallies (
        owner_id TEXT NOT NULL,
        commodity_id TEXT NOT NULL,
        amount REAL NOT NULL,
        moved REAL NOT NULL DEFAULT 0,
        PRIMARY KEY (owner_id, commodity_id)) WITHOUT ROWID)",
    // Deleted records whose rows are still being removed (Purge).
    R"(CREATE TABLE IF NOT EXISTS purges (
        kind TEXT NOT NULL,
        id TEXT NOT NULL,
        PRIMARY KEY (kind, id)))",
};

// Columns added since a database may have been made: a statement that fails
// found its column there already. Sessions of before then have ended.
struct AddedColumn {
    const char *statement;
    bool recount; // a new one is counted from the rows (Ledger::recountStatements)
};
const AddedColumn addedColumns[] = {
    { "ALTER TABLE users ADD COLUMN signed_up_at INTEGER NOT NULL DEFAULT 0", false },
    { "ALTER TABLE tokens ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0", false },
    // 1 from the moment a book, party or bank account is deleted until its
    // rows are all removed: every read passes it by.
    { "ALTER TABLE books ADD COLUMN gone INTEGER NOT NULL DEFAULT 0", false },
    { "ALTER TABLE parties ADD COLUMN gone INTEGER NOT NULL DEFAULT 0", false },
    { "ALTER TABLE banks ADD COLUMN gone INTEGER NOT NULL DEFAULT 0", false },
    // How much of the commodity or the bank account its rows move, in and
    // out alike.
    { "ALTER TABLE commodities ADD COLUMN moved REAL NOT NULL DEFAULT 0", true },
    { "ALTER TABLE stock_tallies ADD COLUMN moved REAL NOT NULL DEFAULT 0", true },
    { "ALTER TABLE banks ADD COLUMN moved INTEGER NOT NULL DEFAULT 0", true },
    { "ALTER TABLE bank_tallies ADD COLUMN moved INTEGER NOT NULL DEFAULT 0", true },
};

// Indexes over those columns, made once they are there. Sign-ups left
// unverified are purged by age.
const char *const laterIndexes[] = {
    "CREATE INDEX IF NOT EXISTS users_unverified ON users (signed_up_at) WHERE verified = 0",
    // The few deleted records every read passes by, found without a scan.
    "CREATE INDEX IF NOT EXISTS books_gone ON books (id) WHERE gone = 1",
    "CREATE INDEX IF NOT EXISTS parties_gone ON parties (id) WHERE gone = 1",
    "CREATE INDEX IF NOT EXISTS banks_gone ON banks (id) WHERE gone = 1",
};

std::atomic<quint64> nextSerial { 1 };

constexpr int largeBlockBytes = 1 << 20;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};

// A kept statement and whether a read is stepping through it now.
struct CachedStatement {
    sqlite3_stmt *statement = nullptr;
    bool busy = false;
};

struct Connection {
    QString name;
    QSqlDatabase db;
    sqlite3 *handle = nullptr;
    // Owned here so that a statement's busy flag keeps its address; found
    // by the SQL text without copying it.
    std::unordered_map<std::string, std::unique_ptr<CachedStatement>, TextHash, std::equal_to<>> statements;
    // The WAL's length in frames after this connection's last commit, kept
    // once its checkpoints are left to checkpoint().
    int walFrames = 0;
};

// The connections this thread opened with their kept statements, closed
// when the thread ends (the statements first: SQLite will not close a
// connection that still has them).
struct ThreadConnections {
    std::map<quint64, Connection> bySerial;
    std::unordered_map<sqlite3 *, Connection *> byHandle;
    ThreadConnections() = default;
    ThreadConnections(const ThreadConnections &) = delete;
    ThreadConnections &operator=(const ThreadConnections &) = delete;
    ~ThreadConnections()
    {
        for (auto &[serial, connection] : bySerial) {
            for (auto &[sql, cached] : connection.statements)
                sqlite3_finalize(cached->statement);
            connection.statements.clear();
            connection.db.close();
            connection.db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection.name);
        }
    }
};

thread_local ThreadConnections threadConnections;
std::atomic<quint64> nextConnection { 1 };

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Settings for the whole process, made before SQLite starts.
void configureProcess()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite's memory statistics put one global mutex around every
        // allocation of every connection, which lines the workers up
        // behind each other; nothing here reads the statistics.
        if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
            qWarning() << "SQLite was started before its memory statistics could be turned off";
        // Replies of tens of megabytes are built and dropped per call. Left
        // to itself glibc raises its mmap threshold to such sizes after the
        // first, and from then on keeps every freed reply in the worker
        // thread's own arena; a fixed threshold hands large blocks back.
        mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    });
}

} // namespace

Database::Database(QString path)
    : m_path(std::move(path))
    , m_serial(nextSerial++)
{
    configureProcess();
}

QSqlDatabase Database::connection() const
{
    const auto found = threadConnections.bySerial.find(m_serial);
    if (found != threadConnections.bySerial.end())
        return found->second.db;

    const QString name = QStringLiteral("nilar-%1-%2").arg(m_serial).arg(nextConnection++);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    Connection &connection = threadConnections.bySerial[m_serial];
    connection.name = name;
    connection.db = db;
    if (!db.open()) {
        qWarning() << "cannot open database" << db.lastError().text();
        throw ApiException(503, QStringLiteral("سرور در دسترس نیست، دوباره تلاش کنید"));
    }
    connection.handle = handleOf(db);
    if (connection.handle)
        threadConnections.byHandle[connection.handle] = &connection;
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // A user's fetch reads the whole book: through a mapping of the file the
    // pages stay in the system's cache, shared by every worker's connection,
    // instead of being read again into each connection's small page cache.
    pragma.exec(QStringLiteral("PRAGMA mmap_size = %1").arg(mappedBytes));
    // A read held open keeps the WAL from being checkpointed, and it grows
    // meanwhile; once it is checkpointed whole, the file is cut back.
    pragma.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(keptWalBytes));
    return db;
}

std::span<const char *const> Database::tallyRecountStatements()
{
    return Ledger::recountStatements();
}

namespace {

// A WAL frame: a page with a header of its own.
qint64 frameBytes(const QSqlDatabase &db)
{
    constexpr qint64 frameHeaderBytes = 24;
    return sqlScalar(db, QStringLiteral("PRAGMA page_size")).toLongLong() + frameHeaderBytes;
}

} // namespace

void Database::checkpointByHand(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    const auto connection = threadConnections.byHandle.find(handle);
    if (!handle || connection == threadConnections.byHandle.end())
        return;
    // In place of the hook that checkpoints as a commit ends.
    sqlite3_wal_hook(
        handle,
        [](void *frames, sqlite3 *, const char *, int length) {
            *static_cast<int *>(frames) = length;
            return SQLITE_OK;
        },
        &connection->second->walFrames);
}

qint64 Database::walBytes(const QSqlDatabase &db)
{
    const auto connection = threadConnections.byHandle.find(handleOf(db));
    return connection == threadConnections.byHandle.end() ? 0
                                                          : frameBytes(db) * connection->second->walFrames;
}

Database::Checkpoint Database::checkpoint(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return {};
    int frames = 0;
    int copied = 0;
    const int result
        = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    // Another connection's checkpoint is running: how much of the WAL is
    // held is not known until it is over.
    if (result == SQLITE_BUSY)
        return { std::numeric_limits<qint64>::max(), false };
    if (result != SQLITE_OK)
        return {};
    return { qint64(std::max(0, frames - copied)) * frameBytes(db), copied >= frames };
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
        wal.finish();
        const bool tallied = sqlScalar(
            db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'bank_tallies'"))
                                 .isValid();
        runSql(db, QStringLiteral("BEGIN IMMEDIATE"));
        for (const char *statement : schemaStatements)
            runSql(db, QString::fromUtf8(statement));
        bool recount = !tallied;
        for (const AddedColumn &column : addedColumns) {
            if (QSqlQuery(db).exec(QString::fromUtf8(column.statement)) && column.recount)
                recount = true;
        }
        for (const char *statement : laterIndexes)
            runSql(db, QString::fromUtf8(statement));
        if (recount) {
            for (const char *statement : Ledger::recountStatements())
                runSql(db, QString::fromUtf8(statement));
        }
        runSql(db, QStringLiteral("COMMIT"));
        return true;
    } catch (const ApiException &) {
        *error = QStringLiteral("cannot open or create the database at ") + m_path;
        return false;
    }
}

std::string sqlText(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts)
        out += part;
    return out;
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

SqlStatement::SqlStatement(const QSqlDatabase &db, std::string_view sql)
    : m_db(handleOf(db))
{
    if (!m_db) {
        qWarning() << "SQL statement without an open SQLite connection";
        throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
    }
    CachedStatement *cached = nullptr;
    const auto connection = threadConnections.byHandle.find(m_db);
    if (connection != threadConnections.byHandle.end()) {
        auto &statements = connection->second->statements;
        auto slot = statements.find(sql);
        if (slot == statements.end())
            slot = statements.emplace(std::string(sql), std::make_unique<CachedStatement>()).first;
        cached = slot->second.get();
    }
    if (cached && !cached->busy && cached->statement) {
        m_statement = cached->statement;
    } else {
        const bool keep = cached && !cached->busy;
        if (sqlite3_prepare_v3(m_db, sql.data(), int(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                &m_statement, nullptr)
            != SQLITE_OK) {
            qWarning() << "SQL prepare failed:" << sqlite3_errmsg(m_db) << QByteArrayView(sql);
            throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
        }
        if (keep)
            cached->statement = m_statement;
        else
            cached = nullptr;
    }
    if (cached) {
        cached->busy = true;
        m_busy = &cached->busy;
    }
}

SqlStatement::~SqlStatement()
{
    if (m_busy) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_busy = false;
    } else {
        sqlite3_finalize(m_statement);
    }
}

void SqlStatement::fail() const
{
    qWarning() << "SQL failed:" << sqlite3_errmsg(m_db) << sqlite3_sql(m_statement);
    throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
}

SqlStatement &SqlStatement::bind(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(m_statement, ++m_bound, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail();
    return *this;
}

SqlStatement &SqlStatement::bind(std::string_view utf8)
{
    if (sqlite3_bind_text(m_statement, ++m_bound, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail();
    return *this;
}

SqlStatement &SqlStatement::bind(qint64 value)
{
    if (sqlite3_bind_int64(m_statement, ++m_bound, value) != SQLITE_OK)
        fail();
    return *this;
}

SqlStatement &SqlStatement::bind(double value)
{
    if (sqlite3_bind_double(m_statement, ++m_bound, value) != SQLITE_OK)
        fail();
    return *this;
}

SqlStatement &SqlStatement::bindNull()
{
    if (sqlite3_bind_null(m_statement, ++m_bound) != SQLITE_OK)
        fail();
    return *this;
}

SqlStatement &SqlStatement::reset()
{
    sqlite3_reset(m_statement);
    m_bound = 0;
    return *this;
}

bool SqlStatement::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail();
    return false;
}

void SqlStatement::run()
{
    while (next()) { }
}

qint64 SqlStatement::changes() const
{
    return sqlite3_changes64(m_db);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool SqlStatement::isInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

bool SqlStatement::isReal(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_FLOAT;
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqlStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string_view SqlStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return data ? std::string_view(data, std::size_t(sqlite3_column_bytes(m_statement, column)))
                : std::string_view();
}

QString SqlStatement::string(int column) const
{
    const std::string_view utf8 = text(column);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
