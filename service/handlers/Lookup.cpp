#include "Lookup.h"

#include "ApiException.h"
#include "Database.h"
#include "RequestFields.h"

namespace Lookup {

namespace {

struct KindInfo {
    const char *table;
    const char *condition; // more than ownership, where the kind needs it
    const char *message;
};

KindInfo info(Kind kind)
{
    switch (kind) {
    case Kind::Book:
        return { "books", "", "دفتر پیدا نشد" };
    case Kind::Party:
        return { "parties", "", "طرف حساب پیدا نشد" };
    case Kind::Entry:
        return { "entries", "", "تراکنش پیدا نشد" };
    case Kind::Note:
        return { "notes", "", "یادداشت پیدا نشد" };
    case Kind::Commodity:
        return { "commodities", " AND deleted = 0", "کالا پیدا نشد" };
    case Kind::Movement:
        return { "movements", "", "گردش کالا پیدا نشد" };
    case Kind::Bank:
        return { "banks", "", "حساب بانکی پیدا نشد" };
    case Kind::BankTransaction:
        return { "bank_transactions", "", "تراکنش بانکی پیدا نشد" };
    }
    return { "", "", "" };
}

} // namespace

void notFound(Kind kind)
{
    throw ApiException(404, QString::fromUtf8(info(kind).message));
}

void requireOwned(const QSqlDatabase &db, Kind kind, const QString &id, const QString &userId)
{
    const KindInfo k = info(kind);
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND user_id = ?%2")
                            .arg(QLatin1String(k.table), QLatin1String(k.condition));
    if (!sqlScalar(db, sql, { id, userId }).isValid())
        notFound(kind);
}

void requireOwned(const QSqlDatabase &db, Kind kind, const QSet<QString> &ids, const QString &userId)
{
    const KindInfo k = info(kind);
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
    const KindInfo k = info(kind);
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE user_id = ? AND name = ? AND id IS NOT ?%2")
                            .arg(QLatin1String(k.table), QLatin1String(k.condition));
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
