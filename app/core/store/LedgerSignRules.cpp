#include "core/store/LedgerSignRules.h"

#include "core/records/DateOrder.h"
#include "core/records/Money.h"

#include <algorithm>

namespace LedgerSignRules {

namespace {

using EntryList = QList<std::shared_ptr<BookTransaction>>;

qint64 signedBy(Step step, qint64 amount)
{
    return step == Step::apply ? amount : -amount;
}

// The stretch of the book's list that holds the entries of `date`, among
// the entries in date order (those after the ones an edit put first).
std::pair<EntryList::const_iterator, EntryList::const_iterator> sameDateRange(
    const Book &book, const std::optional<QDateTime> &date)
{
    const EntryList &entries = book.transactions;
    const auto ordered = entries.cbegin() + std::clamp<qsizetype>(book.editedAhead, 0, entries.size());
    const auto first = std::lower_bound(ordered, entries.cend(), date,
        [](const std::shared_ptr<BookTransaction> &e, const std::optional<QDateTime> &d) {
            return isNewerDate(e->date, d);
        });
    const auto last = std::upper_bound(first, entries.cend(), date,
        [](const std::optional<QDateTime> &d, const std::shared_ptr<BookTransaction> &e) {
            return isNewerDate(d, e->date);
        });
    return { first, last };
}

bool hasId(const std::shared_ptr<BookTransaction> &entry, const QString &id)
{
    return entry->id == id;
}

} // namespace

void sumsOnBook(Book &book, qint64 amount, BookTransActionType direction, Step step)
{
    if (direction == BookTransActionType::income)
        book.debtSum += signedBy(step, amount);
    else
        book.claimSum += signedBy(step, amount);
    book.recomputeBalance();
}

qsizetype entryOnBook(
    Book &book, qint64 amount, const std::shared_ptr<BookTransaction> &entry, Step step, Place place)
{
    EntryList &entries = book.transactions;
    qsizetype row = -1;
    if (step == Step::apply && place == Place::first) {
        row = 0;
        entries.prepend(entry);
        ++book.editedAhead;
    } else if (step == Step::apply) {
        // Before any entry of the same date: a new entry shows first among
        // its equals, as it would after a stable sort with it in front.
        const auto ordered = entries.cbegin() + std::clamp<qsizetype>(book.editedAhead, 0, entries.size());
        const auto at = std::lower_bound(
            ordered, entries.cend(), entry, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
        row = at - entries.cbegin();
        entries.insert(row, entry);
    } else {
        // The store never holds two copies of one entry, so its date's
        // stretch is where it is, unless an edit put it first; a list not in
        // date order is searched whole.
        const auto [first, last] = sameDateRange(book, entry->date);
        auto found = std::find_if(first, last, [&entry](const auto &e) { return hasId(e, entry->id); });
        if (found == last)
            found = std::ranges::find_if(
                std::as_const(entries), [&entry](const auto &e) { return hasId(e, entry->id); });
        if (found != entries.cend()) {
            row = found - entries.cbegin();
            entries.removeAt(row);
            if (row < book.editedAhead)
                --book.editedAhead;
        }
    }
    sumsOnBook(book, amount, entry->ioType, step);
    return row;
}

void entryOnParty(AccountParty &party, const BookTransaction &entry, Step step)
{
    if (entry.ioType == BookTransActionType::outcome)
        party.debtSum += signedBy(step, entry.cost);
    else
        party.claimSum += signedBy(step, entry.cost);
    party.recomputeBalance();
    party.updatedAt = QDateTime::currentDateTime();
}

void entryOnBankAccount(BankAccount &account, const BookTransaction &entry, Step step)
{
    const bool income = entry.ioType == BookTransActionType::income;
    account.balance += signedBy(step, income ? entry.cost : -entry.cost);
    account.balanceToman = tomanOf(account.balance);

    // An empty list was never loaded: the account page loads it whole.
    if (account.transactions.isEmpty() || !entry.bankTransaction)
        return;
    const QString &linkedId = *entry.bankTransaction;
    // One row per linked transaction: an edit undoes and applies on the same
    // account, and a deleted entry's transaction is gone from the service.
    account.transactions.removeIf([&linkedId](const auto &t) { return t->id == linkedId; });
    if (step == Step::undo)
        return;
    auto made = std::make_shared<BankTransaction>();
    made->id = linkedId;
    made->cost = entry.cost;
    made->costToman = entry.costToman;
    made->ioType = income ? BankTransactionType::income : BankTransactionType::outcome;
    made->bank = account.id;
    account.transactions.prepend(std::move(made));
}

void lineOnCommodity(Commodity &commodity, const WarehouseIO &line, Step step)
{
    const bool goodsIn = line.type == WarehouseIOType::income;
    commodity.amount += (goodsIn == (step == Step::apply)) ? line.amount : -line.amount;
    if (step == Step::apply) {
        // The Rial copies follow, as a fresh read gives them.
        if (goodsIn) {
            commodity.buyPrice = line.price;
            commodity.buyPriceRial = line.priceRial;
        } else {
            commodity.sellPrice = line.price;
            commodity.sellPriceRial = line.priceRial;
        }
    }
    if (!commodity.movements)
        return;
    if (step == Step::apply)
        commodity.movements->prepend(line);
    else
        commodity.movements->removeIf([&line](const WarehouseIO &m) { return m.id == line.id; });
}

std::shared_ptr<BookTransaction> findEntry(const Book &book, const BookTransaction &entry)
{
    const auto [first, last] = sameDateRange(book, entry.date);
    auto found = std::find_if(first, last, [&entry](const auto &e) { return hasId(e, entry.id); });
    if (found != last)
        return *found;
    found = std::ranges::find_if(book.transactions, [&entry](const auto &e) { return hasId(e, entry.id); });
    return found != book.transactions.cend() ? *found : nullptr;
}

} // namespace LedgerSignRules
