/*
 * Keeps the links between bank messages and money entries in an SQLite file. open() creates the
 * directory, table and index and hands out the object; each call then looks up the named Qt
 * connection afresh, so no handle is stored. Writes run in a transaction that is committed or
 * rolled back before they return, and failures come back as error text. After close() the
 * connection name is empty, which marks the object as closed.
 */
#include "banking/sms/LocalDatabase.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

namespace {

// Reads by position, so each SELECT must list id, bookTransactionId and smsId in that order. NULL
// becomes an empty optional, since converting it would give 0 or "" and look like a stored value.
RegisterdSMS readRow(const QSqlQuery &query)
{
    RegisterdSMS record;
    record.id = query.value(0).toLongLong();
    if (!query.value(1).isNull())
        record.bookTransactionId = query.value(1).toString();
    if (!query.value(2).isNull())
        record.smsId = query.value(2).toLongLong();
    return record;
}

// Expects a query already prepared and bound. No matching rows gives an empty list, not an error.
std::expected<QList<RegisterdSMS>, QString> collect(QSqlQuery &query)
{
    if (!query.exec())
        return std::unexpected(query.lastError().text());
    QList<RegisterdSMS> out;
    while (query.next())
        out.append(readRow(query));
    return out;
}

// A commit that fails leaves the transaction open, and the next write would
// run inside it: roll it back, so the failed change is gone.
std::optional<QString> commitOrRollBack(QSqlDatabase &db)
{
    if (db.commit())
        return std::nullopt;
    // Taken before the rollback, which may replace the connection's last error.
    const QString error = db.lastError().text();
    db.rollback();
    return error;
}

} // namespace

LocalDatabase::LocalDatabase(QString connectionName, QString path)
    : m_connection(std::move(connectionName))
    , m_path(std::move(path))
{
}

LocalDatabase::~LocalDatabase()
{
    close();
}

QString LocalDatabase::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::expected<std::shared_ptr<LocalDatabase>, QString> LocalDatabase::open(const QString &directory)
{
    if (!QDir().mkpath(directory))
        return std::unexpected(QStringLiteral("cannot create %1").arg(directory));
    const QString path = QDir(directory).filePath(QStringLiteral("recorded-sms.sqlite"));
    // Qt registers connections by name for the whole process, and adding a name again replaces the
    // earlier connection. A fresh UUID lets several open() calls coexist.
    const QString name = QStringLiteral("nilar-local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<LocalDatabase> local(new LocalDatabase(name, path));
    if (!db.open())
        return std::unexpected(db.lastError().text());
    QSqlQuery query(db);
    // Both statements do nothing on a database that already has them. The && stops at the first
    // failure, so lastError() below belongs to the statement that failed.
    const bool ok = query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS RegisterdSMS ("
                                              " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                              " bookTransactionId TEXT,"
                                              " smsId INTEGER)"))
        && query.exec(QStringLiteral(
            "CREATE UNIQUE INDEX IF NOT EXISTS bookTransactionId ON RegisterdSMS(bookTransactionId)"));
    if (!ok)
        return std::unexpected(query.lastError().text());
    return local;
}

QSqlDatabase LocalDatabase::database() const
{
    // The false stops Qt from opening the connection as a side effect of looking it up, which
    // would make isOpen() report a closed database as open.
    return QSqlDatabase::database(m_connection, false);
}

bool LocalDatabase::isOpen() const
{
    return !m_connection.isEmpty() && database().isOpen();
}

void LocalDatabase::close()
{
    // Makes a second call harmless, such as the destructor's after an explicit close().
    if (m_connection.isEmpty())
        return;
    {
        // The handle lives in its own block because removeDatabase() expects no QSqlDatabase copy
        // of the connection to remain.
        auto db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

std::expected<RegisterdSMS, QString> LocalDatabase::insert(
    std::optional<qint64> smsId, const QString &bookTransactionId)
{
    auto db = database();
    if (!db.isOpen())
        return std::unexpected(QStringLiteral("database closed"));
    if (!db.transaction())
        return std::unexpected(db.lastError().text());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO RegisterdSMS (bookTransactionId, smsId) VALUES (?, ?)"));
    query.addBindValue(bookTransactionId);
    // A message without an id binds a typed null, so the column holds NULL and not 0.
    query.addBindValue(smsId ? QVariant(*smsId) : QVariant(QMetaType::fromType<qint64>()));
    // A second record for the same entry fails here on the unique index; the caller gets the error
    // and the first record stays.
    if (!query.exec()) {
        const QString error = query.lastError().text();
        db.rollback();
        return std::unexpected(error);
    }
    RegisterdSMS record { query.lastInsertId().toLongLong(), bookTransactionId, smsId };
    // Ends the statement, so it is no longer active when the commit runs.
    query.finish();
    if (const auto error = commitOrRollBack(db))
        return std::unexpected(*error);
    return record;
}

std::expected<QList<RegisterdSMS>, QString> LocalDatabase::readAll() const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, bookTransactionId, smsId FROM RegisterdSMS ORDER BY id"));
    return collect(query);
}

std::expected<QList<RegisterdSMS>, QString> LocalDatabase::whereBookTransactionIdEquals(
    const QString &bookTransactionId) const
{
    QSqlQuery query(database());
    // SQLite's = on TEXT is case-sensitive (BINARY collation), as the link needs.
    query.prepare(QStringLiteral(
        "SELECT id, bookTransactionId, smsId FROM RegisterdSMS WHERE bookTransactionId = ? ORDER BY id"));
    query.addBindValue(bookTransactionId);
    return collect(query);
}

std::expected<bool, QString> LocalDatabase::deleteByBookTransactionId(const QString &bookTransactionId)
{
    auto db = database();
    if (!db.isOpen())
        return std::unexpected(QStringLiteral("database closed"));
    if (!db.transaction())
        return std::unexpected(db.lastError().text());
    QSqlQuery query(db);
    // The subselect picks the lowest key. With no match it yields NULL, which equals no id, so
    // nothing is deleted and the result is false, not an error.
    query.prepare(QStringLiteral(
        "DELETE FROM RegisterdSMS WHERE id = (SELECT id FROM RegisterdSMS WHERE bookTransactionId = ?"
        " ORDER BY id LIMIT 1)"));
    query.addBindValue(bookTransactionId);
    if (!query.exec()) {
        const QString error = query.lastError().text();
        db.rollback();
        return std::unexpected(error);
    }
    const bool deleted = query.numRowsAffected() > 0;
    query.finish();
    if (const auto error = commitOrRollBack(db))
        return std::unexpected(*error);
    return deleted;
}
