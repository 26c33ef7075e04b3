#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The kept sums: book and party debt and claim sums, bank balances and
// stock. Each is recomputed from the stored entries, bank transactions and
// movements after a change, inside the change's transaction, so it always
// equals what the records add up to (and what the app's in-memory rules
// give after the same calls).
//
// A book's debt sum holds its "in" entries and its claim sum its "out"
// entries; a party's the other way round. A bank balance is its opening
// balance plus "in" less "out" transactions; a stock is the opening quantity
// plus goods in less goods out.
namespace Ledger {

struct Touched {
    QSet<QString> books;
    QSet<QString> parties;
    QSet<QString> banks;
    QSet<QString> commodities;
    // Entry photos (id, extension) of entries about to be deleted.
    QList<std::pair<QString, QString>> images;
};

// What entries matching `condition` (over table alias e) feed into.
Touched touchedByEntries(const QSqlDatabase &db, const QString &condition, const QVariantList &values);

void recompute(const QSqlDatabase &db, const Touched &touched);
void recomputeBook(const QSqlDatabase &db, const QString &bookId);
void recomputeParty(const QSqlDatabase &db, const QString &partyId);
void recomputeBank(const QSqlDatabase &db, const QString &bankId);
void recomputeCommodity(const QSqlDatabase &db, const QString &commodityId);

} // namespace Ledger
