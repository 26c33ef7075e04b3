#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <span>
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
// plus goods in less goods out. The tallies keep, per party and per book,
// what its entries add to each bank balance and each stock, and how much
// of each bank account and commodity they move.
namespace Ledger {

enum class Sign { Add, Remove };

// Adds to the kept sums what the entries a condition over `e` picks feed
// into (their book, party, bank transactions and goods lines), or takes it
// away. Call with Remove before such entries change or go, and with Add
// once they are written. A book's or party's sum that would pass the 64-bit
// limit, or (when adding) a bank account's total movement past it or a
// commodity's past largestStock, refuses the call (400), and the
// transaction's rollback leaves everything as it was. The tallies of the
// entries' parties and books follow.
void count(const QSqlDatabase &db, Sign sign, std::string_view condition, const QString &value);

// A bank account's own transactions coming (Add) or going (Remove): the
// balance moves by `amount` (money out below 0) and the account's total
// movement by `moved`, the sum of their costs. Coming, transactions that
// would take the total movement past the 64-bit limit refuse the call
// (400); going, they never are refused. A deleted bank account's balance
// no longer moves.
void countOwnTransactions(
    const QSqlDatabase &db, const QString &bankId, qint64 amount, qint64 moved, Sign sign);

// The same for a commodity's own stock movements: the stock moves by
// `quantity` (goods out below 0) and the total movement by `moved`, the
// sum of their quantities, bounded by largestStock.
void countOwnMovements(
    const QSqlDatabase &db, const QString &commodityId, double quantity, double moved, Sign sign);

// A stock is kept only as far as a double keeps its hundredths through an
// addition: below 2^45 the step between two doubles is at most 2^-8, so a
// sum kept (off by at most half a step) plus a change (off by as much
// again) is still nearest its true hundredth, and rounding each sum to the
// hundredth keeps it exact. Above, 0.01 added may be lost (2^53 / 100 would
// not do: there the step is 1/64).
//
// What is bounded is a commodity's total movement: its opening stock and
// the quantities of all its movements and goods lines, in and out alike.
// Its stock, and what a party's or a book's tally holds of it, is a signed
// sum of some of those, so no delete, in any order, takes either past the
// bound, and no change is refused for what a delete left. A bank account's
// total movement (its opening balance and all its transactions) is bounded
// the same way by the 64-bit limit, for its balance and its tallies. A
// book's and a party's sums hold costs of one sign each, which a delete
// only lowers.
constexpr double largestStock = 35184372088832.0; // 2^45

// Takes what a party's entries feed in out of its book's sums, the bank
// balances and the stock, from the kept sums and tallies alone (a cost of
// the banks and commodities it touched, not of its entries): for a party
// being deleted. The same for a book's entries.
void withdrawParty(const QSqlDatabase &db, const QString &partyId);
void withdrawBook(const QSqlDatabase &db, const QString &bookId);

// Entry photos (id, extension) of the entries a condition over `e` picks.
QList<std::pair<QString, QString>> imagesOfEntries(
    const QSqlDatabase &db, std::string_view condition, const QString &value);

// The statements that count each party's and book's tallies and each bank
// account's and commodity's total movement again from the rows still
// there: run at start on a database made before they were kept, and after
// rows were written straight into the file (seeded benchmarks and tests).
std::span<const char *const> recountStatements();

// Each kept sum that differs from a full recomputation from the records,
// as "<table> <id>"; empty when they all agree. The rows of deleted records
// not yet removed count for nothing, and deleted records have no sums.
QStringList mismatches(const QSqlDatabase &db);

} // namespace Ledger
