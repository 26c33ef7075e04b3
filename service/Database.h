#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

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

private:
    QString m_path;
    quint64 m_serial;
};

// Runs one parametrised statement; throws ApiException (500) when it fails.
QSqlQuery runSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when no row.
QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
