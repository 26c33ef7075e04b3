#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite store. Every handler thread opens its own connection on first
// use (a QSqlDatabase may only be used by the thread that made it); WAL mode
// lets readers run beside the one writer, and the busy timeout makes a
// writer wait for another instead of failing.
class Database {
public:
    explicit Database(QString path);

    // Opens the file, switches it to WAL and creates the schema when missing.
    bool initialise(QString *error);

    // This thread's connection to the file, opened on first use.
    [[nodiscard]] QSqlDatabase connection() const;

    [[nodiscard]] const QString &path() const { return m_path; }

    // The statements that count each party's and book's share of the bank
    // balances and the stock, and each bank account's and commodity's total
    // movement, again from the rows (Ledger::recountStatements): for rows
    // written straight into the file (seeded benchmarks and tests).
    [[nodiscard]] static std::span<const char *const> tallyRecountStatements();

    // Leaves the WAL of this connection's commits to checkpoint() rather
    // than copying it into the file as the commit that fills it ends;
    // walBytes() then tells the WAL's length after its last commit.
    static void checkpointByHand(const QSqlDatabase &db);
    static qint64 walBytes(const QSqlDatabase &db);

    // Copies into the database file what of the WAL no read still needs (a
    // passive checkpoint): how much of it a read still keeps from the file
    // (a WAL that could not start over is long, though little of it may be
    // held), and whether all of it is now in the file, so that the next
    // write starts it over.
    struct Checkpoint {
        qint64 heldBytes = 0;
        bool whole = true;
    };
    static Checkpoint checkpoint(const QSqlDatabase &db);

private:
    QString m_path;
    quint64 m_serial;
};

// Runs one parametrised statement; throws ApiException (500) when it fails.
// SQL text put together from its pieces.
std::string sqlText(std::initializer_list<std::string_view> parts);

QSqlQuery runSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when no row.
QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// A statement on the connection's own SQLite handle, prepared once per
// connection and kept: the calls that read many rows or run often use it,
// so SQLite parses their SQL once and not per call or per row. Values are
// bound in order; a failure throws ApiException (500). When the same SQL is
// already running on this connection (a nested read), a fresh statement is
// prepared for the inner one.
class SqlStatement {
public:
    SqlStatement(const QSqlDatabase &db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    SqlStatement &bind(const QString &text);
    SqlStatement &bind(std::string_view utf8);
    SqlStatement &bind(qint64 value);
    SqlStatement &bind(double value);
    SqlStatement &bindNull();

    // Makes the statement ready to run again, with values bound anew: a
    // statement run once for each of many rows is found and set up once.
    SqlStatement &reset();

    // Steps to the next row; false when there is none.
    bool next();
    // Runs a statement that returns no rows.
    void run();
    // The rows the last run changed.
    [[nodiscard]] qint64 changes() const;

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] bool isInteger(int column) const;
    [[nodiscard]] bool isReal(int column) const;
    [[nodiscard]] qint64 integer(int column) const;
    [[nodiscard]] double real(int column) const;
    // The column's UTF-8 text, valid until the next step.
    [[nodiscard]] std::string_view text(int column) const;
    [[nodiscard]] QString string(int column) const;

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool *m_busy = nullptr; // the cache's in-use flag, or null when owned
    int m_bound = 0;
};
