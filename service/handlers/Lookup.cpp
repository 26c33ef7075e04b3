/*
 * Builds the ownership, name and column queries the handlers share, from one table of facts per
 * Kind. Table names, column names and conditions go into the SQL text, while ids and names are
 * bound as values. The ownership and name checks count only live records; column checks neither
 * owner nor liveness, so requireOwned has to come first.
 */
#include "Lookup.h"

#include "ApiException.h"
#include "Database.h"
#include "Live.h"
#include "RequestFields.h"

#include <string>

namespace Lookup {

namespace {

// The condition starts with " AND ", so it can be appended only to a query that already has a
// WHERE clause.
struct KindInfo {
    const char *table;
    std::string condition; // more than ownership: that it is still there
    const char *message;
};

// In the order of Kind.
const KindInfo &info(Kind kind)
{
    static const KindInfo kinds[] = {
        { "books", " AND " + Live::book(), "دفتر پیدا نشد" },
        { "parties", " AND " + Live::party(), "طرف حساب پیدا نشد" },
        { "entries", " AND " + Live::entry(), "تراکنش پیدا نشد" },
        { "notes", " AND " + Live::note(), "یادداشت پیدا نشد" },
        { "commodities", " AND " + Live::commodity(), "کالا پیدا نشد" },
        { "movements", " AND " + Live::movement(), "گردش کالا پیدا نشد" },
        { "banks", " AND " + Live::bank(), "حساب بانکی پیدا نشد" },
        { "bank_transactions", " AND " + Live::bankTransaction(), "تراکنش بانکی پیدا نشد" },
    };
    // The enum value is the index: Commodity is 4 and picks the fifth row. A new Kind needs its
    // row at the same position, as nothing checks the bounds.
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
    // An empty set passes without a query, and the first id not found ends the loop by throwing.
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
    // IS NOT also holds when exceptId binds as NULL, where <> would match no row and let
    // duplicates through.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE user_id = ? AND name = ? AND id IS NOT ?%2")
                            .arg(QLatin1String(k.table), QString::fromStdString(k.condition));
    if (sqlScalar(db, sql, { userId, name, exceptId }).isValid())
        throw ApiException(409, message);
}

QVariant column(const QSqlDatabase &db, Kind kind, const QString &id, const char *name)
{
    // The column name becomes part of the SQL text, so it must be a literal from the code, never
    // request input.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE id = ?")
                            .arg(QLatin1String(name), QLatin1String(info(kind).table));
    return sqlScalar(db, sql, { id });
}

QString direction(const QString &value, const QString &key)
{
    // The match is exact, so "IN" or an empty value is refused.
    if (value != QLatin1String("in") && value != QLatin1String("out"))
        RequestFields::invalid(key);
    return value;
}

} // namespace Lookup
