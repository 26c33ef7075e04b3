#include "core/store/UserDataController.h"

#include "core/preferences/PreferencesStore.h"
#include "core/records/DateOrder.h"
#include "core/records/Money.h"
#include "core/store/LedgerSignRules.h"

#include <QSet>
#include <algorithm>

using namespace LedgerSignRules;

namespace {

template <typename T>
std::shared_ptr<T> findById(const QList<std::shared_ptr<T>> &list, const QString &id)
{
    const auto found = std::ranges::find_if(list, [&id](const auto &item) { return item && item->id == id; });
    return found != list.cend() ? *found : nullptr;
}

double buyPriceOrZero(const Commodity &commodity)
{
    return static_cast<double>(commodity.buyPrice.value_or(0));
}

bool isIncome(const BookTransaction &entry)
{
    return entry.ioType == BookTransActionType::income;
}

// The user's bank total moves with the entry's direction (and back on undo);
// its Toman copy follows, as when the user is read.
void moveBankTotal(UserProfile &user, const BookTransaction &entry, Step step)
{
    const qint64 signedCost = isIncome(entry) ? entry.cost : -entry.cost;
    user.bankBalanceTotal += step == Step::apply ? signedCost : -signedCost;
    user.bankBalanceTotalToman = tomanOf(user.bankBalanceTotal);
}

// The entry on the account it names, when that account exists.
void entryOnUserBank(UserProfile &user, const BookTransaction &entry, Step step)
{
    if (!entry.bank)
        return;
    const auto account = findById(user.bankAccounts, *entry.bank);
    if (!account)
        return;
    entryOnBankAccount(*account, entry, step);
    moveBankTotal(user, entry, step);
}

// Takes back the stock of an entry's lines as they were stored.
void takeBackLines(Warehouse &warehouse, const BookTransaction &stored)
{
    for (const WarehouseIO &line : stored.commodities) {
        const auto commodity = findById(warehouse.commodities, line.commodity);
        if (!commodity)
            continue;
        lineOnCommodity(*commodity, line, Step::undo);
        const double value = line.amount * buyPriceOrZero(*commodity);
        warehouse.stockValue += isIncome(stored) ? -value : value;
    }
}

// How a purchase's lines revalue the stock: a new entry at the line's price,
// an edited one at the buy price the line leaves behind.
enum class PurchaseValue { atLinePrice, atNewBuyPrice };

void applyLines(Warehouse &warehouse, const BookTransaction &entry, PurchaseValue purchaseValue)
{
    for (const WarehouseIO &line : entry.commodities) {
        const auto commodity = findById(warehouse.commodities, line.commodity);
        if (!commodity)
            continue;
        const double oldValue = commodity->amount * buyPriceOrZero(*commodity);
        lineOnCommodity(*commodity, line, Step::apply);
        if (isIncome(entry)) {
            const double price = purchaseValue == PurchaseValue::atLinePrice ? static_cast<double>(line.price)
                                                                             : buyPriceOrZero(*commodity);
            warehouse.stockValue += commodity->amount * price - oldValue;
        } else {
            warehouse.stockValue -= line.amount * buyPriceOrZero(*commodity);
        }
    }
}

} // namespace

UserDataController::UserDataController(std::shared_ptr<PreferencesStore> preferences, QObject *parent)
    : Controller(parent)
    , m_preferences(std::move(preferences))
{
    on<ApplyBookTransactionAdded>(&UserDataController::onBookTransactionAdded);
    on<ApplyBookTransactionEdited>(&UserDataController::onBookTransactionEdited);
    on<ApplyBookTransactionDeleted>(&UserDataController::onBookTransactionDeleted);
    on<AppendBookTransactions>(&UserDataController::onAppendBookTransactions);
    on<SelectAccountParty>(&UserDataController::onSelectAccountParty);
    on<ReplaceAccountParties>(&UserDataController::onReplaceAccountParties);
    on<ApplyAccountPartyEdited>(&UserDataController::onAccountPartyEdited);
    on<ApplyAccountPartyDeleted>(&UserDataController::onAccountPartyDeleted);
    on<ApplyBookAdded>(&UserDataController::onBookAdded);
    on<ApplyBookEdited>(&UserDataController::onBookEdited);
    on<ApplyBookDeleted>(&UserDataController::onBookDeleted);
    on<SwitchActiveBook>(&UserDataController::onSwitchActiveBook);
}

UserDataController::~UserDataController() = default;

QCoro::Task<> UserDataController::onBookTransactionAdded(ApplyBookTransactionAdded event)
{
    if (!event.transaction || !event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const auto party = m_parties.find(book, event.transaction->accountParty);
    if (!party)
        co_return;
    const auto entry = std::make_shared<BookTransaction>(std::move(*event.transaction));
    entryOnBook(book, entry->cost, entry, Step::apply);
    entryOnParty(*party, *entry, Step::apply);
    entryOnUserBank(user, *entry, Step::apply);
    if (user.warehouse)
        applyLines(*user.warehouse, *entry, PurchaseValue::atLinePrice);
    emitState(BookTransactionAddedApplied { event.user });
}

QCoro::Task<> UserDataController::onBookTransactionEdited(ApplyBookTransactionEdited event)
{
    if (!event.transaction || !event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const BookTransaction &old = event.oldTransaction;
    const auto party = m_parties.find(book, event.transaction->accountParty);
    if (!party)
        co_return;
    const auto edited = std::make_shared<BookTransaction>(std::move(*event.transaction));

    // The edited entry takes its place by date like any other entry, so the
    // list stays in date order.
    entryOnBook(book, old.cost, std::make_shared<BookTransaction>(old), Step::undo);
    entryOnBook(book, edited->cost, edited, Step::apply);
    entryOnParty(*party, old, Step::undo);
    entryOnParty(*party, *edited, Step::apply);
    // Each side names its own account (or none); the same account is undone
    // and then applied.
    entryOnUserBank(user, old, Step::undo);
    entryOnUserBank(user, *edited, Step::apply);
    // An entry that had no lines gains no stock effect by an edit.
    if (user.warehouse && !old.commodities.isEmpty()) {
        takeBackLines(*user.warehouse, old);
        applyLines(*user.warehouse, *edited, PurchaseValue::atNewBuyPrice);
    }
    emitState(BookTransactionEditedApplied { event.user });
}

QCoro::Task<> UserDataController::onBookTransactionDeleted(ApplyBookTransactionDeleted event)
{
    if (!event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const BookTransaction &deleted = event.transaction;
    const auto party = m_parties.find(book, deleted.accountParty);
    // The stock comes back from the lines as they were stored, whatever lines
    // the service's reply carries.
    const auto stored = findEntry(book, deleted);
    if (!party || !stored)
        co_return;
    entryOnBook(book, deleted.cost, stored, Step::undo);
    entryOnParty(*party, deleted, Step::undo);
    entryOnUserBank(user, deleted, Step::undo);
    if (user.warehouse)
        takeBackLines(*user.warehouse, *stored);
    emitState(BookTransactionDeletedApplied { event.user });
}

QCoro::Task<> UserDataController::onAppendBookTransactions(AppendBookTransactions event)
{
    if (!event.user || !event.user->activeBook)
        co_return;
    Book &book = *event.user->activeBook;
    QList<std::shared_ptr<BookTransaction>> merged;
    merged.reserve(event.transactions.size() + book.transactions.size());
    QSet<QString> seen;
    seen.reserve(merged.capacity());
    // The appended copy of an entry wins over the one already held.
    for (const auto *list : { &event.transactions, &book.transactions }) {
        for (const auto &entry : *list) {
            if (entry && !seen.contains(entry->id)) {
                seen.insert(entry->id);
                merged.append(entry);
            }
        }
    }
    std::ranges::stable_sort(merged, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
    book.transactions = merged;
    emitState(BookTransactionsAppended { std::move(merged) });
}

QCoro::Task<> UserDataController::onSelectAccountParty(SelectAccountParty event)
{
    if (event.party)
        emitState(AccountPartySelected { std::move(event.party) });
    co_return;
}

QCoro::Task<> UserDataController::onReplaceAccountParties(ReplaceAccountParties event)
{
    emitState(AccountPartiesReplaced { std::move(event.parties) });
    co_return;
}

QCoro::Task<> UserDataController::onAccountPartyEdited(ApplyAccountPartyEdited event)
{
    if (!event.user || !event.user->activeBook)
        co_return;
    const auto party = m_parties.find(*event.user->activeBook, event.party.id);
    if (!party)
        co_return;
    // The page's party object itself takes the new values.
    *party = std::move(event.party);
    emitState(AccountPartyEditedApplied { event.user });
}

QCoro::Task<> UserDataController::onAccountPartyDeleted(ApplyAccountPartyDeleted event)
{
    if (!event.party || !event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const QString partyId = event.party->id;
    const auto ofParty
        = [&partyId](const std::shared_ptr<BookTransaction> &e) { return e->accountParty == partyId; };

    // Collect first, then remove in one pass: the list is not changed while
    // it is walked.
    QList<std::shared_ptr<BookTransaction>> entries;
    std::ranges::copy_if(book.transactions, std::back_inserter(entries), ofParty);
    for (const auto &entry : std::as_const(entries))
        sumsOnBook(book, entry->cost, entry->ioType, Step::undo);
    book.parties.removeIf([&partyId](const auto &p) { return p->id == partyId; });
    for (const auto &entry : std::as_const(entries)) {
        entryOnUserBank(user, *entry, Step::undo);
        if (user.warehouse)
            takeBackLines(*user.warehouse, *entry);
    }
    book.transactions.removeIf(ofParty);
    emitState(AccountPartyDeletedApplied { event.user });
}

QCoro::Task<> UserDataController::onBookAdded(ApplyBookAdded event)
{
    if (event.book)
        emitState(BookAddedApplied { std::move(event.book) });
    co_return;
}

QCoro::Task<> UserDataController::onBookEdited(ApplyBookEdited event)
{
    if (!event.book || !event.user)
        co_return;
    const Book &edited = *event.book;
    const auto book = findById(event.user->books, edited.id);
    if (!book)
        co_return;
    book->name = edited.name;
    book->description = edited.description;
    book->currency = edited.currency;
    book->bookCurrency = edited.bookCurrency;
    if (edited.id == m_preferences->readActiveBookId()) {
        event.user->activeBook = book;
        m_preferences->saveBookCurrency(edited.bookCurrency);
    }
    emitState(BookEditedApplied { event.user });
}

QCoro::Task<> UserDataController::onBookDeleted(ApplyBookDeleted event)
{
    if (!event.user)
        co_return;
    UserProfile &user = *event.user;
    const QString bookId = event.book.id;
    const auto stored = findById(user.books, bookId);
    if (!stored)
        co_return;
    user.books.removeIf([&bookId](const auto &b) { return b->id == bookId; });
    if (bookId == m_preferences->readActiveBookId()) {
        m_preferences->saveActiveBookId(QString());
        user.activeBook = user.books.isEmpty() ? nullptr : user.books.constFirst();
        if (user.activeBook) {
            m_preferences->saveActiveBookId(user.activeBook->id);
            m_preferences->saveBookCurrency(user.activeBook->bookCurrency);
        }
    }
    // The book's own sums go with it; what its entries did to the warehouse
    // and the bank accounts is taken back.
    for (const auto &entry : std::as_const(stored->transactions)) {
        if (user.warehouse)
            takeBackLines(*user.warehouse, *entry);
        entryOnUserBank(user, *entry, Step::undo);
    }
    emitState(BookDeletedApplied { event.user });
}

QCoro::Task<> UserDataController::onSwitchActiveBook(SwitchActiveBook event)
{
    if (!event.book || event.book->id == m_preferences->readActiveBookId())
        co_return;
    m_preferences->saveActiveBookId(event.book->id);
    m_preferences->saveBookCurrency(event.book->bookCurrency);
    emitState(ActiveBookSwitched { std::move(event.book) });
}
