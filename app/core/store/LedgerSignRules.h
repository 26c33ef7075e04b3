#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BankAccount.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/WarehouseIO.h"

#include <memory>

// The four steps that carry every accepted change of an entry into the
// in-memory data. Each has an undo form that reverses its arithmetic; each
// changes the record it is given in place.
namespace LedgerSignRules {

enum class Step { apply, undo };
// Where an applied entry goes in its book's list: at its place by date, or
// first whatever its date (an edited entry).
enum class Place { byDate, first };

// An entry on its book. Apply puts the entry into the book's list at its
// place by date (the list is kept newest first, after the entries an edit
// put first) or first; undo takes the entry with its id out. Income adds to
// the debt sum, outcome to the claim sum. Returns the row the entry went to
// or came from, -1 when undo found none.
qsizetype entryOnBook(Book &book, qint64 amount, const std::shared_ptr<BookTransaction> &entry, Step step,
    Place place = Place::byDate);
// Only the sums of `entryOnBook`, for callers that remove entries themselves.
void sumsOnBook(Book &book, qint64 amount, BookTransActionType direction, Step step);

// An entry on its party: outcome adds to the debt sum, income to the claim
// sum (the other way round from the book). Stamps the party as updated now.
void entryOnParty(AccountParty &party, const BookTransaction &entry, Step step);

// An entry on the bank account it names: the balance moves with the entry's
// direction. A loaded transaction list (the account page opened it) gains the
// entry's bank transaction on apply and loses it on undo.
void entryOnBankAccount(BankAccount &account, const BookTransaction &entry, Step step);

// A commodity line on its commodity, by the line's own direction. Apply also
// sets the buy or sale price from the line; undo leaves the prices.
void lineOnCommodity(Commodity &commodity, const WarehouseIO &line, Step step);

// The stored entry of `book` with `entry`'s id, or none. Looks near the
// entry's date first, where it is in a list kept in date order.
std::shared_ptr<BookTransaction> findEntry(const Book &book, const BookTransaction &entry);

} // namespace LedgerSignRules
