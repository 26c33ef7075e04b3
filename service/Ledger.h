#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>

// The kept sums: book and party debt and claim sums, bank balances and
// stock. Each is kept running: a change adds what its records feed in and
// takes away what they fed before, inside the change's transaction, so a
// call costs the same in a book of ten entries or of a hundred thousand.
// mismatches() recomputes them all from the records, for tests to check
// that the running sums never drift from what the records add up to.
//
// A book's debt sum holds its "in" entries and its claim sum its "out"
// entries; a party's the other way round. A bank balance is its opening
// balance plus "in" less "out" transactions; a stock is the opening quantity
// plus goods in less goods out.
namespace Ledger {

enum class Sign { Add, Remove };

// Adds to the kept sums what the entries a condition over `e` picks feed
// into (their book, party, bank transactions and goods lines), or takes it
// away. Call with Remove before such entries change or go, and with Add
// once they are written. A sum that would pass the 64-bit limit refuses the
// call (400), and the transaction's rollback leaves everything as it was.
void count(const QSqlDatabase &db, Sign sign, std::string_view condition, const QString &value);

// A bank transaction of its own, or a stock movement of its own, coming or going.
void addToBalance(const QSqlDatabase &db, const QString &bankId, qint64 amount, Sign sign);
void addToStock(const QSqlDatabase &db, const QString &commodityId, double amount, Sign sign);

// The most rows, entries and their goods lines, that one call may delete
// along with a party or a book: the database's write lock is held while
// they go, and every other writer waits that long.
constexpr qint64 largestRemoval = 10000;
// Refuses (409, with `message`) when the entries a condition over `e` picks
// and their goods lines are more than that.
void requireRemovable(
    const QSqlDatabase &db, std::string_view condition, const QString &value, const QString &message);

// Entry photos (id, extension) of the entries a condition over `e` picks.
QList<std::pair<QString, QString>> imagesOfEntries(
    const QSqlDatabase &db, std::string_view condition, const QString &value);

// Each kept sum that differs from a full recomputation from the records,
// as "<table> <id>"; empty when they all agree.
QStringList mismatches(const QSqlDatabase &db);

} // namespace Ledger
