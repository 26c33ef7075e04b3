#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>

// Finding one of the user's own records by id. An id that is unknown or
// belongs to someone else gets the same 404, so ids of other users cannot
// even be told apart from ids that do not exist.
namespace Lookup {

enum class Kind { Book, Party, Entry, Note, Commodity, Movement, Bank, BankTransaction };

// Refuses (404 with the kind's message) unless the user owns the record.
void requireOwned(const QSqlDatabase &db, Kind kind, const QString &id, const QString &userId);
// The same for many records, each looked up once through a kept statement.
void requireOwned(const QSqlDatabase &db, Kind kind, const QSet<QString> &ids, const QString &userId);
[[noreturn]] void notFound(Kind kind);

// Refuses (409 with `message`) when another of the user's records of this
// kind already has the name.
void requireUniqueName(const QSqlDatabase &db, Kind kind, const QString &userId, const QString &name,
    const QString &exceptId, const QString &message);

// One column of an owned record (after requireOwned).
QVariant column(const QSqlDatabase &db, Kind kind, const QString &id, const char *name);

// "in" or "out", else 400 naming the key.
QString direction(const QString &value, const QString &key);

} // namespace Lookup
