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
std::shared_ptr<T> findById(const QList<std::shared_ptr<T>> &list, const QString &id)
{
    const auto found = std::ranges::find_if(list, [&id](const auto &item) { return item && item->id == id; });
    return found != list.cend() ? *found : nullptr;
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

// One valuation rule for the store and the reader: a commodity counts its
// stock at its buy price, else at its sale price. A line moves the stock value
// by what its commodity's share became, so a sale that changes the sale price
// of a commodity without a buy price revalues the rest of its stock too.
// A stock movement of its own keeps the stock to two decimals, as a fresh
// read does, and is valued at the stock kept. False when the commodity is
// not in the warehouse.
enum class Stock { asMoved, twoDecimals };

bool lineOnWarehouse(Warehouse &warehouse, const WarehouseIO &line, Step step, Stock stock = Stock::asMoved)
{
    const auto commodity = findById(warehouse.commodities, line.commodity);
    if (!commodity)
        return false;
    const double before = commodity->stockValueShare();
    lineOnCommodity(*commodity, line, step);
    if (stock == Stock::twoDecimals)
        commodity->amount = Commodity::roundStock(commodity->amount);
    warehouse.stockValue += commodity->stockValueShare() - before;
    return true;
}

// Takes back the stock of an entry's lines as they were stored.
void takeBackLines(Warehouse &warehouse, const BookTransaction &stored)
{
    for (const WarehouseIO &line : stored.commodities)
        lineOnWarehouse(warehouse, line, Step::undo);
}

void applyLines(Warehouse &warehouse, const BookTransaction &entry)
{
    for (const WarehouseIO &line : entry.commodities)
        lineOnWarehouse(warehouse, line, Step::apply);
}

// The user's bank totals after an account's balance came or went; the
// Toman copy is the Rial total's, as a fresh read gives it.
void moveBankTotals(UserProfile &user, qint64 rial)
{
    user.bankBalanceTotal += rial;
    user.bankBalanceTotalToman = tomanOf(user.bankBalanceTotal);
}

void sortNewestFirst(QList<std::shared_ptr<BookTransaction>> &entries)
{
    std::ranges::stable_sort(entries, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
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
    const auto party = m_parties.find(book, event.transaction->accountParty);
    if (!party)
        co_return;
    const auto entry = std::make_shared<BookTransaction>(std::move(*event.transaction));
    entryOnBook(book, entry->cost, entry, Step::apply);
    entryOnParty(*party, *entry, Step::apply);
    entryOnUserBank(user, *entry, Step::apply);
    if (user.warehouse)
        applyLines(*user.warehouse, *entry);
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
        applyLines(*user.warehouse, *edited);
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
    sortNewestFirst(merged);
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

QCoro::Task<> UserDataController::onBankAccountAdded(ApplyBankAccountAdded event)
{
    if (!event.account || !event.user)
        co_return;
    event.user->bankAccounts.prepend(event.account);
    moveBankTotals(*event.user, event.account->balance);
    emitState(BankAccountAddedApplied { event.user });
}

QCoro::Task<> UserDataController::onBankAccountEdited(ApplyBankAccountEdited event)
{
    if (!event.user)
        co_return;
    const auto account = findById(event.user->bankAccounts, event.account.id);
    if (!account)
        co_return;
    // The object the pages hold takes the new values; the totals stay.
    *account = std::move(event.account);
    emitState(BankAccountEditedApplied { event.user });
}

QCoro::Task<> UserDataController::onBankAccountDeleted(ApplyBankAccountDeleted event)
{
    if (!event.account || !event.user)
        co_return;
    const BankAccount &deleted = *event.account;
    event.user->bankAccounts.removeIf([&deleted](const auto &a) { return a && a->id == deleted.id; });
    moveBankTotals(*event.user, -deleted.balance);
    emitState(BankAccountDeletedApplied { event.user });
}

QCoro::Task<> UserDataController::onBankTransactionAdded(ApplyBankTransactionAdded event)
{
    if (!event.transaction || !event.account)
        co_return;
    BankAccount &account = *event.account;
    auto added = std::make_shared<BankTransaction>(std::move(*event.transaction));
    const qint64 signedAmount = added->ioType == BankTransactionType::income ? added->cost : -added->cost;
    account.transactions.prepend(std::move(added));
    std::ranges::stable_sort(
        account.transactions, compareByDateNewestFirst<std::shared_ptr<BankTransaction>>);
    account.balance += signedAmount;
    // The Toman copy follows, as a fresh read gives it.
    account.balanceToman = tomanOf(account.balance);
    emitState(BankTransactionAddedApplied { event.account, signedAmount });
}

QCoro::Task<> UserDataController::onBankTransactionDeleted(ApplyBankTransactionDeleted event)
{
    if (!event.user)
        co_return;
    UserProfile &user = *event.user;
    const BankTransaction &deleted = event.transaction;
    const auto account = findById(user.bankAccounts, deleted.bank);
    if (!account)
        co_return;
    const qint64 signedCost = deleted.ioType == BankTransactionType::income ? deleted.cost : -deleted.cost;
    moveBankTotals(user, -signedCost);
    account->balance -= signedCost;
    account->balanceToman = tomanOf(account->balance);

    // An entry made together with the transaction goes with it; its goods
    // stay as they are.
    if (const auto &linked = deleted.bookTransaction) {
        if (const auto book = findById(user.books, linked->book)) {
            if (book == user.activeBook) {
                // The book's sums hold the entry whether or not its list
                // was loaded.
                const auto stored = findEntry(*book, *linked);
                entryOnBook(*book, linked->cost, stored ? stored : std::make_shared<BookTransaction>(*linked),
                    Step::undo);
                if (deleted.accountPartyId) {
                    if (const auto party = m_parties.find(*book, *deleted.accountPartyId))
                        entryOnParty(*party, *linked, Step::undo);
                }
            } else {
                book->transactions.removeIf([&linked](const auto &e) { return e && e->id == linked->id; });
            }
        }
    }
    account->transactions.removeIf([&deleted](const auto &t) { return t && t->id == deleted.id; });
    emitState(BankTransactionDeletedApplied {});
}

QCoro::Task<> UserDataController::onCommodityAdded(ApplyCommodityAdded event)
{
    if (!event.commodity || !event.warehouse)
        co_return;
    event.warehouse->commodities.prepend(event.commodity);
    event.warehouse->stockValue += event.commodity->stockValueShare();
    emitState(CommodityAddedApplied { event.warehouse });
}

QCoro::Task<> UserDataController::onCommodityEdited(ApplyCommodityEdited event)
{
    if (!event.commodity || !event.warehouse)
        co_return;
    Warehouse &warehouse = *event.warehouse;
    const Commodity &edited = *event.commodity;
    const auto stored = findById(warehouse.commodities, edited.id);
    if (!stored)
        co_return;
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
    // A commodity without a buy price is valued at its sale price.
    warehouse.stockValue += next->stockValueShare() - stored->stockValueShare();
    const auto at = warehouse.commodities.indexOf(stored);
    warehouse.commodities[at] = std::move(next);
    emitState(CommodityEditedApplied { event.warehouse });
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
    warehouse.stockValue -= stored->stockValueShare();
    warehouse.commodities.removeIf([&id](const auto &c) { return c && c->id == id; });
    emitState(CommodityDeletedApplied { event.warehouse });
}

QCoro::Task<> UserDataController::onWarehouseIOAdded(ApplyWarehouseIOAdded event)
{
    if (event.user && event.user->warehouse
        && lineOnWarehouse(*event.user->warehouse, event.movement, Step::apply, Stock::twoDecimals))
        emitState(WarehouseIOAddedApplied { event.user });
    co_return;
}

QCoro::Task<> UserDataController::onWarehouseIODeleted(ApplyWarehouseIODeleted event)
{
    if (event.warehouse && lineOnWarehouse(*event.warehouse, event.movement, Step::undo))
        emitState(WarehouseIODeletedApplied { event.warehouse });
    co_return;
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

    // The book's lists come from their own calls. When either fails the
    // reload fails: the lists the user record carries are not the book's
    // whole lists, and must not pass for fresh data.
    const auto failedWith = [](const QString &message) {
        return UserDataReloaded { std::unexpected(ApiError { message, 0 }) };
    };
    if (!sources.fetchBookParties || !sources.fetchBookTransactions) {
        emitState(failedWith(ApiTexts::unknownError));
        co_return;
    }
    auto parties = co_await sources.fetchBookParties();
    if (!guard)
        co_return;
    if (!parties) {
        emitState(failedWith(parties.error()));
        co_return;
    }
    auto entries = co_await sources.fetchBookTransactions();
    if (!guard)
        co_return;
    if (!entries) {
        emitState(failedWith(entries.error()));
        co_return;
    }
    if (user->activeBook) {
        user->activeBook->parties = std::move(*parties);
        sortNewestFirst(*entries);
        user->activeBook->transactions = std::move(*entries);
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
