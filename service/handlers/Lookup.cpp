#include "Lookup.h"

#include "ApiException.h"
#include "Database.h"
#include "RequestFields.h"

#include <string>

namespace Lookup {

namespace {

// Conditions on a row's own columns: its book, its party or its entry is
// not deleted (gone until its rows are removed).
const std::string liveBook = "book_id NOT IN (SELECT id FROM books WHERE gone = 1)";
const std::string liveParty = "party_id IN (SELECT p.id FROM parties p WHERE p.id = party_id AND p.gone = 0 "
                              "AND p.book_id NOT IN (SELECT id FROM books WHERE gone = 1))";
const std::string liveEntry
    = "entry_id IN (SELECT e.id FROM entries e WHERE e.id = entry_id AND e.party_id NOT IN "
      "(SELECT id FROM parties WHERE gone = 1) AND e.book_id NOT IN "
      "(SELECT id FROM books WHERE gone = 1))";

struct KindInfo {
    const char *table;
    std::string condition; // more than ownership, where the kind needs it
    const char *message;
};

// In the order of Kind.
const KindInfo &info(Kind kind)
{
    static const KindInfo kinds[] = {
        { "books", " AND gone = 0", "دفتر پیدا نشد" },
        { "parties", " AND gone = 0 AND " + liveBook, "طرف حساب پیدا نشد" },
        { "entries", " AND party_id NOT IN (SELECT id FROM parties WHERE gone = 1) AND " + liveBook,
            "تراکنش پیدا نشد" },
        { "notes", " AND " + liveParty, "یادداشت پیدا نشد" },
        { "commodities", " AND deleted = 0", "کالا پیدا نشد" },
        { "movements",
            " AND commodity_id IN (SELECT c.id FROM commodities c WHERE c.id = commodity_id AND c.deleted = "
            "0)"
            " AND (entry_id IS NULL OR "
                + liveEntry + ")",
            "گردش کالا پیدا نشد" },
        { "banks", " AND gone = 0", "حساب بانکی پیدا نشد" },
        { "bank_transactions",
            " AND bank_id NOT IN (SELECT id FROM banks WHERE gone = 1) AND (entry_id IS NULL OR " + liveEntry
                + ")",
            "تراکنش بانکی پیدا نشد" },
    };
    return kinds[static_cast<int>(kind)];
}

} // namespace

void notFound(Kind kind)
{
    throw ApiException(404, QString::fromUtf8(info(kind).message));
}

void requireOwned(const QSqlDatabase &db, Kind kind, const QString &id, const QString &userId)
{
    const KindInfo &k = info(kind);
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND user_id = ?%2")
                            .arg(QLatin1String(k.table), QString::fromStdString(k.condition));
    if (!sqlScalar(db, sql, { id, userId }).isValid())
        notFound(kind);
}

void requireOwned(const QSqlDatabase &db, Kind kind, const QSet<QString> &ids, const QString &userId)
{
    const KindInfo &k = info(kind);
    const std::string sql
        = std::string("SELECT 1 FROM ") + k.table + " WHERE id = ? AND user_id = ?" + k.condition;
    for (const QString &id : ids) {
        SqlStatement found(db, sql);
        if (!found.bind(id).bind(userId).next())
            notFound(kind);
    }
}

void requireUniqueName(const QSqlDatabase &db, Kind kind, const QString &userId, const QString &name,
    const QString &exceptId, const QString &message)
{
    const KindInfo &k = info(kind);
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE user_id = ? AND name = ? AND id IS NOT ?%2")
                            .arg(QLatin1String(k.table), QString::fromStdString(k.condition));
    if (sqlScalar(db, sql, { userId, name, exceptId }).isValid())
        throw ApiException(409, message);
}

QVariant column(const QSqlDatabase &db, Kind kind, const QString &id, const char *name)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE id = ?")
                            .arg(QLatin1String(name), QLatin1String(info(kind).table));
    return sqlScalar(db, sql, { id });
}

QString direction(const QString &value, const QString &key)
{
    if (value != QLatin1String("in") && value != QLatin1String("out"))
        RequestFields::invalid(key);
    return value;
}

} // namespace Lookup
