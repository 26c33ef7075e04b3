#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <span>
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
    // balances and the stock again from the rows: run at start on a database
    // made before those shares were kept, and after rows were written straight
    // into the file (seeded benchmarks and tests).
    [[nodiscard]] static std::span<const char *const> tallyRecountStatements();

private:
    QString m_path;
    quint64 m_serial;
};

// Runs one parametrised statement; throws ApiException (500) when it fails.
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
