#include "core/store/UserDataController.h"

#include "core/preferences/PreferencesStore.h"
#include "core/records/DateOrder.h"
#include "core/records/Money.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/LedgerSignRules.h"
#include "core/user/UserRepository.h"

#include <QSet>
#include <algorithm>

using namespace LedgerSignRules;

namespace {

template <typename T>
qsizetype rowOf(const QList<std::shared_ptr<T>> &list, const QString &id)
{
    const auto found = std::ranges::find_if(list, [&id](const auto &item) { return item && item->id == id; });
    return found != list.cend() ? found - list.cbegin() : -1;
}

template <typename T>
std::shared_ptr<T> findById(const QList<std::shared_ptr<T>> &list, const QString &id)
{
    const qsizetype row = rowOf(list, id);
    return row >= 0 ? list.at(row) : nullptr;
}

// Takes every record with the id out of the list, from the end, noting each
// row as it goes.
template <typename T>
void removeById(QList<std::shared_ptr<T>> &list, const QString &id, ListEdits<T> &edits)
{
    for (qsizetype row = list.size() - 1; row >= 0; --row) {
        if (list.at(row) && list.at(row)->id == id) {
            edits.remove(row, list.at(row));
            list.removeAt(row);
        }
    }
}

bool isIncome(const BookTransaction &entry)
{
    return entry.ioType == BookTransActionType::income;
}

// The user's bank totals after an account's balance came or went; the
// Toman copy is the Rial total's, as a fresh read gives it.
void moveBankTotals(UserProfile &user, qint64 rial)
{
    user.bankBalanceTotal += rial;
    user.bankBalanceTotalToman = tomanOf(user.bankBalanceTotal);
}

// The entry on the account it names, when that account exists; the user's
// bank total moves with the entry's direction (and back on undo).
void entryOnUserBank(UserProfile &user, const BookTransaction &entry, Step step, TouchedRows &rows)
{
    if (!entry.bank)
        return;
    const qsizetype row = rowOf(user.bankAccounts, *entry.bank);
    if (row < 0)
        return;
    const auto &account = user.bankAccounts.at(row);
    entryOnBankAccount(*account, entry, step);
    const qint64 signedCost = isIncome(entry) ? entry.cost : -entry.cost;
    moveBankTotals(user, step == Step::apply ? signedCost : -signedCost);
    rows.bankAccounts.change(row, account);
}

// One valuation rule for the store and the reader: a commodity counts its
// stock at its buy price, else at its sale price. A line or a movement moves
// the stock value by what its commodity's share became, so a sale that
// changes the sale price of a commodity without a buy price revalues the
// rest of its stock too. The stock is kept to two decimals, as the service
// keeps it and a fresh read gives it, and is valued at the stock kept.
// False when the commodity is not in the warehouse.
bool lineOnWarehouse(Warehouse &warehouse, const WarehouseIO &line, Step step, TouchedRows &rows)
{
    const qsizetype row = rowOf(warehouse.commodities, line.commodity);
    if (row < 0)
        return false;
    const auto &commodity = warehouse.commodities.at(row);
    const double before = commodity->stockValueShare();
    lineOnCommodity(*commodity, line, step);
    commodity->amount = Commodity::roundStock(commodity->amount);
    warehouse.moveShare(before, commodity->stockValueShare());
    rows.commodities.change(row, commodity);
    return true;
}

// The stock of an entry's lines, taken back as they were stored or applied.
void linesOnWarehouse(UserProfile &user, const BookTransaction &entry, Step step, TouchedRows &rows)
{
    if (!user.warehouse)
        return;
    for (const WarehouseIO &line : entry.commodities)
        lineOnWarehouse(*user.warehouse, line, step, rows);
}

void sortNewestFirst(QList<std::shared_ptr<BookTransaction>> &entries)
{
    std::ranges::stable_sort(entries, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
}

// The entries an edit put first go back to their places by date, so that
// the whole list is in date order again: they leave the front, then each
// comes in at its place.
void putEditedInDateOrder(Book &book, ListEdits<BookTransaction> &edits)
{
    const qsizetype ahead = std::clamp<qsizetype>(book.editedAhead, 0, book.transactions.size());
    book.editedAhead = 0;
    if (ahead == 0)
        return;
    const QList<std::shared_ptr<BookTransaction>> moved = book.transactions.first(ahead);
    book.transactions.remove(0, ahead);
    for (const auto &entry : moved)
        edits.remove(0, entry);
    for (const auto &entry : moved) {
        const auto at = std::lower_bound(book.transactions.cbegin(), book.transactions.cend(), entry,
            compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
        const qsizetype row = at - book.transactions.cbegin();
        book.transactions.insert(row, entry);
        edits.insert(row, entry);
    }
}

// The rows a merge changed: the held entries that an appended copy
// replaced leave, then every appended entry comes in at its place. That
// holds while the held entries keep their order in the merged list, as they
// do in a list kept in date order; otherwise the list counts as replaced.
void noteMerge(const QList<std::shared_ptr<BookTransaction>> &held,
    const QList<std::shared_ptr<BookTransaction>> &merged, const QSet<QString> &appendedIds,
    ListEdits<BookTransaction> &edits)
{
    QList<std::shared_ptr<BookTransaction>> kept;
    for (const auto &entry : held) {
        if (entry && !appendedIds.contains(entry->id))
            kept.append(entry);
    }
    qsizetype next = 0;
    for (const auto &entry : merged) {
        if (appendedIds.contains(entry->id))
            continue;
        if (next >= kept.size() || kept.at(next) != entry) {
            edits.replace();
            return;
        }
        ++next;
    }
    for (qsizetype row = held.size() - 1; row >= 0; --row) {
        if (!held.at(row) || appendedIds.contains(held.at(row)->id))
            edits.remove(row, held.at(row));
    }
    for (qsizetype row = 0; row < merged.size(); ++row) {
        if (appendedIds.contains(merged.at(row)->id))
            edits.insert(row, merged.at(row));
    }
}

} // namespace

UserDataController::UserDataController()
    : UserDataController(locate<PreferencesStore>())
{
}

UserDataController::UserDataController(std::shared_ptr<PreferencesStore> preferences, QObject *parent)
    : UserDataController(std::move(preferences), UserDataSources {}, parent)
{
}

UserDataController::UserDataController(
    std::shared_ptr<PreferencesStore> preferences, UserDataSources sources, QObject *parent)
    : ControllerBase(parent)
    , m_preferences(std::move(preferences))
    , m_sources(std::move(sources))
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
    on<ApplyBankAccountAdded>(&UserDataController::onBankAccountAdded);
    on<ApplyBankAccountEdited>(&UserDataController::onBankAccountEdited);
    on<ApplyBankAccountDeleted>(&UserDataController::onBankAccountDeleted);
    on<ApplyBankTransactionAdded>(&UserDataController::onBankTransactionAdded);
    on<ApplyBankTransactionDeleted>(&UserDataController::onBankTransactionDeleted);
    on<ApplyCommodityAdded>(&UserDataController::onCommodityAdded);
    on<ApplyCommodityEdited>(&UserDataController::onCommodityEdited);
    on<ApplyCommodityDeleted>(&UserDataController::onCommodityDeleted);
    on<ApplyWarehouseIOAdded>(&UserDataController::onWarehouseIOAdded);
    on<ApplyWarehouseIODeleted>(&UserDataController::onWarehouseIODeleted);
    on<ApplyWarehouseIOListLoaded>(&UserDataController::onWarehouseIOListLoaded);
    on<ReloadUserData>(&UserDataController::onReloadUserData);
    on<SignOut>(&UserDataController::onSignOut);
    on<ApplyProfileUpdated>(&UserDataController::onProfileUpdated);
    on<CheckFirstRun>(&UserDataController::onCheckFirstRun);
    on<MarkDashboardTutorialSeen>(&UserDataController::onMarkDashboardTutorialSeen);
    on<RequestMenuTutorial>(&UserDataController::onRequestMenuTutorial);
    on<RequestMainPage>(&UserDataController::onRequestMainPage);
    on<RequestNewBookPage>(&UserDataController::onRequestNewBookPage);
}

UserDataController::~UserDataController() = default;

QCoro::Task<> UserDataController::onBookTransactionAdded(ApplyBookTransactionAdded event)
{
    if (!event.transaction || !event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const auto party = m_parties.findRow(book, event.transaction->accountParty);
    if (!party)
        co_return;
    TouchedRows rows { event.user.get() };
    const auto entry = std::make_shared<BookTransaction>(std::move(*event.transaction));
    putEditedInDateOrder(book, rows.entries);
    rows.entries.insert(entryOnBook(book, entry->cost, entry, Step::apply), entry);
    entryOnParty(*party.party, *entry, Step::apply);
    rows.parties.change(party.row, party.party);
    entryOnUserBank(user, *entry, Step::apply, rows);
    linesOnWarehouse(user, *entry, Step::apply, rows);
    if (event.notificationSmsSent)
        --user.smsCredit;
    emitState(BookTransactionAddedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onBookTransactionEdited(ApplyBookTransactionEdited event)
{
    if (!event.transaction || !event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const BookTransaction &old = event.oldTransaction;
    const auto party = m_parties.findRow(book, event.transaction->accountParty);
    if (!party)
        co_return;
    TouchedRows rows { event.user.get() };
    const auto edited = std::make_shared<BookTransaction>(std::move(*event.transaction));

    // The edited entry goes first, whatever its date: it is the one the user
    // just changed. The next new entry puts it back at its place by date. At
    // the same place it is one changed row.
    const auto held = findEntry(book, old);
    const auto stored = held ? held : std::make_shared<BookTransaction>(old);
    const qsizetype from = entryOnBook(book, old.cost, stored, Step::undo);
    entryOnBook(book, edited->cost, edited, Step::apply, Place::first);
    if (from == 0) {
        rows.entries.change(0, edited);
    } else {
        rows.entries.remove(from, stored);
        rows.entries.insert(0, edited);
    }
    entryOnParty(*party.party, old, Step::undo);
    entryOnParty(*party.party, *edited, Step::apply);
    rows.parties.change(party.row, party.party);
    // Each side names its own account (or none); the same account is undone
    // and then applied.
    entryOnUserBank(user, old, Step::undo, rows);
    entryOnUserBank(user, *edited, Step::apply, rows);
    // An entry that had no lines gains no stock effect by an edit.
    if (!old.commodities.isEmpty()) {
        linesOnWarehouse(user, old, Step::undo, rows);
        linesOnWarehouse(user, *edited, Step::apply, rows);
    }
    emitState(BookTransactionEditedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onBookTransactionDeleted(ApplyBookTransactionDeleted event)
{
    if (!event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const BookTransaction &deleted = event.transaction;
    const auto party = m_parties.findRow(book, deleted.accountParty);
    // The stock comes back from the lines as they were stored, whatever lines
    // the service's reply carries.
    const auto stored = findEntry(book, deleted);
    if (!party || !stored)
        co_return;
    TouchedRows rows { event.user.get() };
    rows.entries.remove(entryOnBook(book, deleted.cost, stored, Step::undo), stored);
    entryOnParty(*party.party, deleted, Step::undo);
    rows.parties.change(party.row, party.party);
    entryOnUserBank(user, deleted, Step::undo, rows);
    linesOnWarehouse(user, *stored, Step::undo, rows);
    emitState(BookTransactionDeletedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onAppendBookTransactions(AppendBookTransactions event)
{
    if (!event.user || !event.user->activeBook)
        co_return;
    Book &book = *event.user->activeBook;
    QList<std::shared_ptr<BookTransaction>> merged;
    merged.reserve(event.transactions.size() + book.transactions.size());
    QSet<QString> appended;
    QSet<QString> seen;
    seen.reserve(merged.capacity());
    // The appended copy of an entry wins over the one already held.
    for (const auto *list : { &event.transactions, &book.transactions }) {
        for (const auto &entry : *list) {
            if (entry && !seen.contains(entry->id)) {
                seen.insert(entry->id);
                merged.append(entry);
                if (list == &event.transactions)
                    appended.insert(entry->id);
            }
        }
    }
    sortNewestFirst(merged);
    TouchedRows rows { event.user.get() };
    noteMerge(book.transactions, merged, appended, rows.entries);
    book.transactions = merged;
    book.editedAhead = 0;
    emitState(BookTransactionsAppended { std::move(merged), std::move(rows) });
}

QCoro::Task<> UserDataController::onSelectAccountParty(SelectAccountParty event)
{
    if (!event.party || !event.user)
        co_return;
    TouchedRows rows { event.user.get() };
    if (const auto &book = event.user->activeBook) {
        book->parties.prepend(event.party);
        rows.parties.insert(0, event.party);
    }
    emitState(AccountPartySelected { std::move(event.party), std::move(rows) });
}

QCoro::Task<> UserDataController::onReplaceAccountParties(ReplaceAccountParties event)
{
    if (!event.user)
        co_return;
    TouchedRows rows { event.user.get() };
    if (const auto &book = event.user->activeBook) {
        book->parties = event.parties;
        rows.parties.replace();
    }
    emitState(AccountPartiesReplaced { std::move(event.parties), std::move(rows) });
}

QCoro::Task<> UserDataController::onAccountPartyEdited(ApplyAccountPartyEdited event)
{
    if (!event.user || !event.user->activeBook)
        co_return;
    const auto party = m_parties.findRow(*event.user->activeBook, event.party.id);
    if (!party)
        co_return;
    // The page's party object itself takes the new values.
    *party.party = std::move(event.party);
    TouchedRows rows { event.user.get() };
    rows.parties.change(party.row, party.party);
    emitState(AccountPartyEditedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onAccountPartyDeleted(ApplyAccountPartyDeleted event)
{
    if (!event.party || !event.user || !event.user->activeBook)
        co_return;
    UserProfile &user = *event.user;
    Book &book = *user.activeBook;
    const QString partyId = event.party->id;
    TouchedRows rows { event.user.get() };

    // Collect first, then remove in one pass from the end: the list is not
    // changed while it is walked.
    QList<std::shared_ptr<BookTransaction>> entries;
    std::ranges::copy_if(book.transactions, std::back_inserter(entries),
        [&partyId](const auto &e) { return e->accountParty == partyId; });
    for (const auto &entry : std::as_const(entries))
        sumsOnBook(book, entry->cost, entry->ioType, Step::undo);
    removeById(book.parties, partyId, rows.parties);
    for (const auto &entry : std::as_const(entries)) {
        entryOnUserBank(user, *entry, Step::undo, rows);
        linesOnWarehouse(user, *entry, Step::undo, rows);
    }
    for (qsizetype row = book.transactions.size() - 1; row >= 0; --row) {
        if (book.transactions.at(row)->accountParty == partyId) {
            rows.entries.remove(row, book.transactions.at(row));
            book.transactions.removeAt(row);
        }
    }
    emitState(AccountPartyDeletedApplied { event.user, std::move(rows) });
}

void UserDataController::makeActive(UserProfile &user, std::shared_ptr<Book> book, TouchedRows &rows)
{
    // The rows of both books change: each shows whether it is the active one.
    const auto noteRow = [&user, &rows](const std::shared_ptr<Book> &b) {
        if (b)
            rows.books.change(user.books.indexOf(b), b);
    };
    const auto previous = std::exchange(user.activeBook, std::move(book));
    noteRow(previous);
    noteRow(user.activeBook);
    if (previous != user.activeBook)
        rows.activeBookReplaced();
}

QCoro::Task<> UserDataController::onBookAdded(ApplyBookAdded event)
{
    if (!event.book || !event.user)
        co_return;
    TouchedRows rows { event.user.get() };
    event.user->books.prepend(event.book);
    rows.books.insert(0, event.book);
    makeActive(*event.user, event.book, rows);
    emitState(BookAddedApplied { std::move(event.book), std::move(rows) });
}

QCoro::Task<> UserDataController::onBookEdited(ApplyBookEdited event)
{
    if (!event.book || !event.user)
        co_return;
    const Book &edited = *event.book;
    const qsizetype row = rowOf(event.user->books, edited.id);
    if (row < 0)
        co_return;
    const auto &book = event.user->books.at(row);
    book->name = edited.name;
    book->description = edited.description;
    book->currency = edited.currency;
    book->bookCurrency = edited.bookCurrency;
    TouchedRows rows { event.user.get() };
    rows.books.change(row, book);
    if (edited.id == m_preferences->readActiveBookId()) {
        makeActive(*event.user, book, rows);
        m_preferences->saveBookCurrency(edited.bookCurrency);
    }
    emitState(BookEditedApplied { event.user, std::move(rows) });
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
    TouchedRows rows { event.user.get() };
    removeById(user.books, bookId, rows.books);
    if (bookId == m_preferences->readActiveBookId()) {
        m_preferences->saveActiveBookId(QString());
        makeActive(user, user.books.isEmpty() ? nullptr : user.books.constFirst(), rows);
        if (user.activeBook) {
            m_preferences->saveActiveBookId(user.activeBook->id);
            m_preferences->saveBookCurrency(user.activeBook->bookCurrency);
        }
    }
    // The book's own sums go with it; what its entries did to the warehouse
    // and the bank accounts is taken back.
    for (const auto &entry : std::as_const(stored->transactions)) {
        linesOnWarehouse(user, *entry, Step::undo, rows);
        entryOnUserBank(user, *entry, Step::undo, rows);
    }
    emitState(BookDeletedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onSwitchActiveBook(SwitchActiveBook event)
{
    if (!event.book || !event.user || event.book->id == m_preferences->readActiveBookId())
        co_return;
    m_preferences->saveActiveBookId(event.book->id);
    m_preferences->saveBookCurrency(event.book->bookCurrency);
    TouchedRows rows { event.user.get() };
    makeActive(*event.user, event.book, rows);
    emitState(ActiveBookSwitched { std::move(event.book), std::move(rows) });
}

QCoro::Task<> UserDataController::onBankAccountAdded(ApplyBankAccountAdded event)
{
    if (!event.account || !event.user)
        co_return;
    TouchedRows rows { event.user.get() };
    event.user->bankAccounts.prepend(event.account);
    rows.bankAccounts.insert(0, event.account);
    moveBankTotals(*event.user, event.account->balance);
    emitState(BankAccountAddedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onBankAccountEdited(ApplyBankAccountEdited event)
{
    if (!event.user)
        co_return;
    const qsizetype row = rowOf(event.user->bankAccounts, event.account.id);
    if (row < 0)
        co_return;
    // The object the pages hold takes the new values; the totals stay.
    const auto &account = event.user->bankAccounts.at(row);
    *account = std::move(event.account);
    TouchedRows rows { event.user.get() };
    rows.bankAccounts.change(row, account);
    emitState(BankAccountEditedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onBankAccountDeleted(ApplyBankAccountDeleted event)
{
    if (!event.account || !event.user)
        co_return;
    const BankAccount &deleted = *event.account;
    TouchedRows rows { event.user.get() };
    removeById(event.user->bankAccounts, deleted.id, rows.bankAccounts);
    moveBankTotals(*event.user, -deleted.balance);
    emitState(BankAccountDeletedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onBankTransactionAdded(ApplyBankTransactionAdded event)
{
    if (!event.transaction || !event.account || !event.user)
        co_return;
    UserProfile &user = *event.user;
    const qsizetype row = rowOf(user.bankAccounts, event.account->id);
    if (row < 0)
        co_return;
    const auto account = user.bankAccounts.at(row);
    auto added = std::make_shared<BankTransaction>(std::move(*event.transaction));
    const qint64 signedAmount = added->ioType == BankTransactionType::income ? added->cost : -added->cost;
    account->transactions.prepend(std::move(added));
    std::ranges::stable_sort(
        account->transactions, compareByDateNewestFirst<std::shared_ptr<BankTransaction>>);
    account->balance += signedAmount;
    // The Toman copies follow, as a fresh read gives them.
    account->balanceToman = tomanOf(account->balance);
    moveBankTotals(user, signedAmount);
    TouchedRows rows { event.user.get() };
    rows.bankAccounts.change(row, account);
    emitState(BankTransactionAddedApplied { account, signedAmount, std::move(rows) });
}

QCoro::Task<> UserDataController::onBankTransactionDeleted(ApplyBankTransactionDeleted event)
{
    if (!event.user)
        co_return;
    UserProfile &user = *event.user;
    const BankTransaction &deleted = event.transaction;
    const qsizetype accountRow = rowOf(user.bankAccounts, deleted.bank);
    if (accountRow < 0)
        co_return;
    const auto account = user.bankAccounts.at(accountRow);
    TouchedRows rows { event.user.get() };
    const qint64 signedCost = deleted.ioType == BankTransactionType::income ? deleted.cost : -deleted.cost;
    moveBankTotals(user, -signedCost);
    account->balance -= signedCost;
    account->balanceToman = tomanOf(account->balance);

    // An entry made together with the transaction goes with it, and its
    // goods come back to the warehouse as a deleted entry's do: the service
    // takes the entry's lines back with it.
    if (const auto &linked = deleted.bookTransaction) {
        if (const auto book = findById(user.books, linked->book)) {
            // The lines as the book holds them, or as the reply carries
            // them where the book's list lacks the entry.
            const auto stored = findEntry(*book, *linked);
            const auto taken = stored ? stored : std::make_shared<BookTransaction>(*linked);
            if (book == user.activeBook) {
                // The book's sums hold the entry whether or not its list
                // was loaded.
                rows.entries.remove(entryOnBook(*book, linked->cost, taken, Step::undo), taken);
                if (deleted.accountPartyId) {
                    if (const auto party = m_parties.findRow(*book, *deleted.accountPartyId)) {
                        entryOnParty(*party.party, *linked, Step::undo);
                        rows.parties.change(party.row, party.party);
                    }
                }
            } else {
                book->transactions.removeIf([&linked](const auto &e) { return e && e->id == linked->id; });
            }
            linesOnWarehouse(user, *taken, Step::undo, rows);
        }
    }
    account->transactions.removeIf([&deleted](const auto &t) { return t && t->id == deleted.id; });
    rows.bankAccounts.change(accountRow, account);
    emitState(BankTransactionDeletedApplied { std::move(rows) });
}

QCoro::Task<> UserDataController::onCommodityAdded(ApplyCommodityAdded event)
{
    if (!event.commodity || !event.warehouse)
        co_return;
    TouchedRows rows { event.warehouse.get() };
    event.warehouse->commodities.prepend(event.commodity);
    rows.commodities.insert(0, event.commodity);
    event.warehouse->moveShare(0, event.commodity->stockValueShare());
    emitState(CommodityAddedApplied { event.warehouse, std::move(rows) });
}

QCoro::Task<> UserDataController::onCommodityEdited(ApplyCommodityEdited event)
{
    if (!event.commodity || !event.warehouse)
        co_return;
    Warehouse &warehouse = *event.warehouse;
    const Commodity &edited = *event.commodity;
    const qsizetype row = rowOf(warehouse.commodities, edited.id);
    if (row < 0)
        co_return;
    const auto &stored = warehouse.commodities.at(row);
    // The stock, the buy price and the movements are the stored ones: an
    // edit of the commodity's card changes none of them.
    auto next = std::make_shared<Commodity>(*stored);
    next->name = edited.name;
    next->unit = edited.unit;
    next->description = edited.description;
    next->sellPrice = edited.sellPrice;
    next->sellPriceRial = edited.sellPriceRial;
    if (edited.imageId)
        next->imageId = edited.imageId;
    if (edited.imageType)
        next->imageType = edited.imageType;
    // A commodity without a buy price is valued at its sale price: a new
    // one revalues its whole stock, as a fresh read values it.
    warehouse.moveShare(stored->stockValueShare(), next->stockValueShare());
    TouchedRows rows { event.warehouse.get() };
    rows.commodities.change(row, next);
    warehouse.commodities[row] = std::move(next);
    emitState(CommodityEditedApplied { event.warehouse, std::move(rows) });
}

QCoro::Task<> UserDataController::onCommodityDeleted(ApplyCommodityDeleted event)
{
    if (!event.warehouse)
        co_return;
    Warehouse &warehouse = *event.warehouse;
    const QString id = event.commodity.id;
    const auto stored = findById(warehouse.commodities, id);
    if (!stored)
        co_return;
    // The stored copy's share leaves the value, as a fresh read counts it.
    warehouse.moveShare(stored->stockValueShare(), 0);
    TouchedRows rows { event.warehouse.get() };
    removeById(warehouse.commodities, id, rows.commodities);
    emitState(CommodityDeletedApplied { event.warehouse, std::move(rows) });
}

QCoro::Task<> UserDataController::onWarehouseIOAdded(ApplyWarehouseIOAdded event)
{
    if (!event.user || !event.user->warehouse)
        co_return;
    TouchedRows rows { event.user.get() };
    if (lineOnWarehouse(*event.user->warehouse, event.movement, Step::apply, rows))
        emitState(WarehouseIOAddedApplied { event.user, std::move(rows) });
}

QCoro::Task<> UserDataController::onWarehouseIODeleted(ApplyWarehouseIODeleted event)
{
    if (!event.warehouse)
        co_return;
    TouchedRows rows { event.warehouse.get() };
    if (lineOnWarehouse(*event.warehouse, event.movement, Step::undo, rows))
        emitState(WarehouseIODeletedApplied { event.warehouse, std::move(rows) });
}

QCoro::Task<> UserDataController::onWarehouseIOListLoaded(ApplyWarehouseIOListLoaded event)
{
    if (!event.warehouse)
        co_return;
    const qsizetype row = rowOf(event.warehouse->commodities, event.commodityId);
    if (row < 0)
        co_return;
    const auto &commodity = event.warehouse->commodities.at(row);
    // Newest first; movements of one moment keep the service's order.
    std::ranges::stable_sort(
        event.movements, [](const WarehouseIO &a, const WarehouseIO &b) { return a.date > b.date; });
    commodity->movements = std::move(event.movements);
    TouchedRows rows { event.warehouse.get() };
    rows.commodities.change(row, commodity);
    emitState(WarehouseIOListApplied { event.warehouse, std::move(rows) });
}

QCoro::Task<> UserDataController::onReloadUserData(ReloadUserData)
{
    const auto guard = alive();
    // Held by the frame: a sign-in may replace the registry meanwhile.
    const UserDataSources sources = m_sources;
    if (!sources.users) {
        emitState(UserDataReloaded { std::unexpected(ApiError { ApiTexts::unknownError, 0 }) });
        co_return;
    }
    UserFetchResult fetched = co_await sources.users->fetchUser();
    if (!guard)
        co_return;
    if (!fetched) {
        emitState(UserDataReloaded { std::unexpected(fetched.error()) });
        co_return;
    }
    auto user = std::make_shared<UserProfile>(std::move(*fetched));
    // Without an active book there are no parties or entries to fetch.
    if (!user->activeBook) {
        emitState(UserDataReloaded { std::move(user) });
        co_return;
    }

    // The book's lists come from their own calls. A list whose call failed
    // stays as the user record brought it: the reload still succeeds.
    if (sources.fetchBookParties) {
        auto parties = co_await sources.fetchBookParties();
        if (!guard)
            co_return;
        if (parties)
            user->activeBook->parties = std::move(*parties);
    }
    if (sources.fetchBookTransactions) {
        auto entries = co_await sources.fetchBookTransactions();
        if (!guard)
            co_return;
        if (entries) {
            sortNewestFirst(*entries);
            user->activeBook->transactions = std::move(*entries);
        }
    }
    emitState(UserDataReloaded { std::move(user) });
}

QCoro::Task<> UserDataController::onSignOut(SignOut)
{
    // The token leaves memory at once, then the keychain and the file, so
    // that the next start finds no session whichever held it.
    auto preferences = m_preferences;
    auto clearing = preferences->clearToken();
    preferences->saveActiveBookId(QString());
    emitState(SignedOut {});
    co_await std::move(clearing);
}

QCoro::Task<> UserDataController::onProfileUpdated(ApplyProfileUpdated event)
{
    if (!event.user)
        co_return;
    UserProfile &user = *event.user;
    user.name = event.record.name;
    user.cardNumber = event.record.cardNumber;
    user.cardHolder = event.record.cardHolder;
    m_preferences->saveUserName(user.name);
    m_preferences->saveCardNumber(user.cardNumber.value_or(QString()));
    m_preferences->saveCardHolder(user.cardHolder.value_or(QString()));
    emitState(ProfileUpdatedApplied { event.user });
}

QCoro::Task<> UserDataController::onCheckFirstRun(CheckFirstRun event)
{
    if (!event.user || event.user->activeBook || !m_preferences->readNewUserFlag())
        co_return;
    m_preferences->saveNewUserFlag(false);
    emitState(FirstRunWithoutBook {});
}

QCoro::Task<> UserDataController::onMarkDashboardTutorialSeen(MarkDashboardTutorialSeen)
{
    m_preferences->markDashboardTutorialSeen();
    co_return;
}

QCoro::Task<> UserDataController::onRequestMenuTutorial(RequestMenuTutorial)
{
    emitState(MenuTutorialRequested {});
    co_return;
}

QCoro::Task<> UserDataController::onRequestMainPage(RequestMainPage)
{
    emitState(MainPageRequested {});
    co_return;
}

QCoro::Task<> UserDataController::onRequestNewBookPage(RequestNewBookPage)
{
    emitState(NewBookPageRequested {});
    co_return;
}
