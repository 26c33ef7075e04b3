#include "Ledger.h"

#include "Database.h"
#include "WireDate.h"

namespace Ledger {

namespace {

void collect(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QSet<QString> &into)
{
    QSqlQuery query = runSql(db, sql, values);
    while (query.next()) {
        if (!query.value(0).isNull())
            into.insert(query.value(0).toString());
    }
}

} // namespace

Touched touchedByEntries(const QSqlDatabase &db, const QString &condition, const QVariantList &values)
{
    Touched touched;
    collect(db, QStringLiteral("SELECT DISTINCT e.book_id FROM entries e WHERE ") + condition, values,
        touched.books);
    collect(db, QStringLiteral("SELECT DISTINCT e.party_id FROM entries e WHERE ") + condition, values,
        touched.parties);
    collect(db,
        QStringLiteral(
            "SELECT DISTINCT t.bank_id FROM bank_transactions t JOIN entries e ON e.id = t.entry_id "
            "WHERE ")
            + condition,
        values, touched.banks);
    collect(db,
        QStringLiteral("SELECT DISTINCT m.commodity_id FROM movements m JOIN entries e ON e.id = m.entry_id "
                       "WHERE ")
            + condition,
        values, touched.commodities);
    QSqlQuery images = runSql(db,
        QStringLiteral("SELECT e.image_id, e.image_type FROM entries e WHERE e.image_id IS NOT NULL AND ")
            + condition,
        values);
    while (images.next())
        touched.images.append({ images.value(0).toString(), images.value(1).toString() });
    return touched;
}

void recompute(const QSqlDatabase &db, const Touched &touched)
{
    for (const QString &id : touched.books)
        recomputeBook(db, id);
    for (const QString &id : touched.parties)
        recomputeParty(db, id);
    for (const QString &id : touched.banks)
        recomputeBank(db, id);
    for (const QString &id : touched.commodities)
        recomputeCommodity(db, id);
}

void recomputeBook(const QSqlDatabase &db, const QString &bookId)
{
    runSql(db, QStringLiteral(R"(UPDATE books SET
        debt_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = ? AND io_type = 'in'),
        claim_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = ? AND io_type = 'out')
        WHERE id = ?)"),
        { bookId, bookId, bookId });
}

void recomputeParty(const QSqlDatabase &db, const QString &partyId)
{
    runSql(db, QStringLiteral(R"(UPDATE parties SET
        debt_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = ? AND io_type = 'out'),
        claim_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = ? AND io_type = 'in'),
        updated_at = ?
        WHERE id = ?)"),
        { partyId, partyId, WireDate::now(), partyId });
}

void recomputeBank(const QSqlDatabase &db, const QString &bankId)
{
    runSql(db, QStringLiteral(R"(UPDATE banks SET balance = opening_balance +
        (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN cost ELSE -cost END), 0)
         FROM bank_transactions WHERE bank_id = ?)
        WHERE id = ?)"),
        { bankId, bankId });
}

void recomputeCommodity(const QSqlDatabase &db, const QString &commodityId)
{
    runSql(db, QStringLiteral(R"(UPDATE commodities SET amount = opening_amount +
        (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN amount ELSE -amount END), 0)
         FROM movements WHERE commodity_id = ?)
        WHERE id = ?)"),
        { commodityId, commodityId });
}

} // namespace Ledger
