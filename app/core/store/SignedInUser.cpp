/*
 * Sends accepted changes to the store as events and brings what screens show into step with the
 * states that come back. An apply call builds an event, often around the shared m_user or its
 * warehouse, and send() passes it on only when both a user and a store are set. The store's
 * stateEmitted then runs onStoreState(), which replaces the user or rereads the shown values and
 * moves the lists, and then announces the outcome.
 */
#include "core/store/SignedInUser.h"

#include "core/controller/Overloaded.h"
#include "core/network/ApiError.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/StoreRows.h"
#include "core/store/UserDataController.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <algorithm>

namespace {

// Keeps the registry's instance alive as long as the engine that uses it,
// also when a test empties the registry first.
class EngineHold : public QObject {
public:
    EngineHold(std::shared_ptr<QObject> held, QObject *engine)
        : QObject(engine)
        , m_held(std::move(held))
    {
    }

private:
    std::shared_ptr<QObject> m_held;
};

} // namespace

SignedInUser::SignedInUser(QObject *parent)
    : QObject(parent)
    , m_books(new RecordListModel<Book>(StoreRows::bookRoles([this] {
        // Asked through a callback because m_user is still null while the models are built and is
        // replaced later. The id is empty without an active book.
        return m_user && m_user->activeBook ? m_user->activeBook->id : QString();
    }),
          this))
    , m_parties(new RecordListModel<AccountParty>(StoreRows::partyRoles(), this))
    , m_entries(new RecordListModel<BookTransaction>(StoreRows::entryRoles(), this))
    , m_bankAccounts(new RecordListModel<BankAccount>(StoreRows::bankAccountRoles(), this))
    , m_commodities(new RecordListModel<Commodity>(StoreRows::commodityRoles(), this))
{
}

SignedInUser::~SignedInUser() = default;

std::shared_ptr<SignedInUser> SignedInUser::registered()
{
    auto &locator = ServiceLocator::instance();
    // The first caller registers the instance. It gets no QObject parent, since shared pointers
    // own it and a parent would delete it a second time.
    if (!locator.isRegistered<SignedInUser>())
        locator.registerSingleton(makeShared<SignedInUser>(nullptr));
    return locator.get<SignedInUser>();
}

SignedInUser *SignedInUser::create(QQmlEngine *engine, QJSEngine *)
{
    const auto user = registered();
    new EngineHold(user, engine);
    // Without this the engine would take ownership of what create() returns and delete an object
    // that shared pointers own.
    QJSEngine::setObjectOwnership(user.get(), QJSEngine::CppOwnership);
    return user.get();
}

void SignedInUser::followStore(std::shared_ptr<UserDataController> store)
{
    // Comes before the swap: a late state of the old store would otherwise reach onStoreState(),
    // which would then read the new store's state. With no connection yet this does nothing.
    QObject::disconnect(m_storeConnection);
    m_store = std::move(store);
    if (m_store)
        m_storeConnection
            = connect(m_store.get(), &ControllerBase::stateEmitted, this, &SignedInUser::onStoreState);
}

void SignedInUser::setUser(UserHandle user)
{
    // Set first, because reread() and resetLists() both read it. Handlers of userReplaced find
    // values and lists in step, but the signals from reread() fire while the lists still show the
    // previous user's rows.
    m_user = std::move(user);
    reread();
    resetLists();
    Q_EMIT userReplaced();
}

void SignedInUser::signIn(const UserProfile &user)
{
    // A new UserProfile object even when the same account signs in again: follow() compares
    // addresses, so rows owned by the earlier object leave the lists alone.
    setUser(std::make_shared<UserProfile>(user));
}

template <typename Event>
void SignedInUser::send(Event event)
{
    // Otherwise the event is dropped silently. Callers have built it by then, so their helpers
    // must cope with a null m_user themselves.
    if (m_user && m_store)
        m_store->add(std::move(event));
}

std::shared_ptr<Book> SignedInUser::heldBook(const Book &book) const
{
    if (m_user) {
        const auto &books = m_user->books;
        // Skips null entries and takes the first match, so the store gets the very object in the
        // user's list. A book not found there goes out as a new copy, never as null.
        const auto found
            = std::ranges::find_if(books, [&book](const auto &b) { return b && b->id == book.id; });
        if (found != books.end())
            return *found;
    }
    return std::make_shared<Book>(book);
}

void SignedInUser::applyTransactionAdded(const BookTransaction &transaction, bool notificationSmsSent)
{
    send(ApplyBookTransactionAdded { transaction, m_user, notificationSmsSent });
}

void SignedInUser::applyTransactionEdited(
    const BookTransaction &oldTransaction, const BookTransaction &transaction)
{
    send(ApplyBookTransactionEdited { m_user, oldTransaction, transaction });
}

void SignedInUser::applyTransactionDeleted(const BookTransaction &transaction)
{
    send(ApplyBookTransactionDeleted { transaction, m_user });
}

void SignedInUser::selectParty(const AccountParty &party)
{
    send(SelectAccountParty { std::make_shared<AccountParty>(party), m_user });
}

void SignedInUser::applyPartyEdited(const AccountParty &party)
{
    send(ApplyAccountPartyEdited { party, m_user });
}

void SignedInUser::applyPartyDeleted(const AccountParty &party)
{
    send(ApplyAccountPartyDeleted { party, m_user });
}

void SignedInUser::applyBookAdded(const Book &book)
{
    send(ApplyBookAdded { std::make_shared<Book>(book), m_user });
}

void SignedInUser::applyBookEdited(const Book &book)
{
    send(ApplyBookEdited { book, m_user });
}

void SignedInUser::applyBookDeleted(const Book &book)
{
    send(ApplyBookDeleted { m_user, book });
}

void SignedInUser::switchActiveBook(const Book &book)
{
    send(SwitchActiveBook { heldBook(book), m_user });
}

std::shared_ptr<BankAccount> SignedInUser::heldAccount(const QString &id) const
{
    if (!m_user)
        return nullptr;
    const auto &accounts = m_user->bankAccounts;
    const auto found = std::ranges::find_if(accounts, [&id](const auto &a) { return a && a->id == id; });
    return found != accounts.end() ? *found : nullptr;
}

std::shared_ptr<Warehouse> SignedInUser::warehouse() const
{
    // Runs before send() checks the user. Signed out, applyCommodityAdded() gets null here and
    // send() drops its event; for a signed-in user without a warehouse the event is sent with the
    // null.
    return m_user ? m_user->warehouse : nullptr;
}

void SignedInUser::applyBankAccountAdded(const BankAccount &account)
{
    send(ApplyBankAccountAdded { std::make_shared<BankAccount>(account), m_user });
}

void SignedInUser::applyBankAccountEdited(const BankAccount &account)
{
    send(ApplyBankAccountEdited { account, m_user });
}

void SignedInUser::applyBankAccountDeleted(const BankAccount &account)
{
    send(ApplyBankAccountDeleted { account, m_user });
}

void SignedInUser::applyBankTransactionAdded(const BankTransaction &transaction, const BankAccount &account)
{
    // Only the given account's id is used. If the user holds no such account, the event still goes
    // out with a null one.
    send(ApplyBankTransactionAdded { transaction, heldAccount(account.id), m_user });
}

void SignedInUser::applyBankTransactionDeleted(const BankTransaction &transaction)
{
    send(ApplyBankTransactionDeleted { m_user, transaction });
}

void SignedInUser::applyCommodityAdded(const Commodity &commodity)
{
    send(ApplyCommodityAdded { std::make_shared<Commodity>(commodity), warehouse() });
}

void SignedInUser::applyCommodityEdited(const Commodity &commodity)
{
    send(ApplyCommodityEdited { commodity, warehouse() });
}

void SignedInUser::applyCommodityDeleted(const Commodity &commodity)
{
    send(ApplyCommodityDeleted { commodity, warehouse() });
}

void SignedInUser::applyWarehouseIOAdded(const WarehouseIO &movement)
{
    send(ApplyWarehouseIOAdded { movement, m_user });
}

void SignedInUser::applyWarehouseIODeleted(const WarehouseIO &movement)
{
    send(ApplyWarehouseIODeleted { movement, warehouse() });
}

void SignedInUser::applyWarehouseIOListLoaded(const QString &commodityId, const QList<WarehouseIO> &movements)
{
    send(ApplyWarehouseIOListLoaded { commodityId, movements, warehouse() });
}

void SignedInUser::applyProfileUpdated(const UserProfile &record)
{
    send(ApplyProfileUpdated { record, m_user });
}

void SignedInUser::reloadUserData()
{
    send(ReloadUserData {});
}

void SignedInUser::signOut()
{
    // The user is not cleared here but in onStoreState(), when the SignedOut state arrives.
    send(SignOut {});
}

void SignedInUser::checkFirstRun()
{
    send(CheckFirstRun { m_user });
}

void SignedInUser::markDashboardTutorialSeen()
{
    send(MarkDashboardTutorialSeen {});
}

void SignedInUser::requestMenuTutorial()
{
    // Carries no user but still passes through send(), so a request made while signed out does
    // nothing.
    send(RequestMenuTutorial {});
}

void SignedInUser::requestMainPage()
{
    send(RequestMainPage {});
}

void SignedInUser::requestNewBookPage()
{
    send(RequestNewBookPage {});
}

void SignedInUser::appendTransactions(QList<std::shared_ptr<BookTransaction>> transactions)
{
    send(AppendBookTransactions { std::move(transactions), m_user });
}

void SignedInUser::replaceParties(QList<std::shared_ptr<AccountParty>> parties)
{
    send(ReplaceAccountParties { std::move(parties), m_user });
}

void SignedInUser::onStoreState()
{
    if (!m_store)
        return;
    const UserDataState &state = m_store->state();
    if (const auto *reloaded = std::get_if<UserDataReloaded>(&state)) {
        // Changes made while the reload waited live on only as far as the
        // service already holds them. A reload that ends after sign-out
        // brings no user back.
        if (reloaded->result && m_user)
            setUser(*reloaded->result);
    } else if (std::holds_alternative<SignedOut>(state)) {
        setUser(nullptr);
    } else {
        // The store changes the user in place, so m_user is the same pointer as before and only
        // comparing values shows what to notify.
        reread();
        std::visit(
            [this](const auto &s) {
                // Decided at compile time for each state type: without a rows member, the lists
                // are left as they are.
                if constexpr (requires { s.rows; })
                    follow(s.rows);
            },
            state);
    }
    announce(state);
    Q_EMIT storeApplied();
}

template <typename State>
void SignedInUser::announce(const State &state)
{
    std::visit(Overloaded {
                   [this](const BookAddedApplied &s) { Q_EMIT bookAddedApplied(s.book->name); },
                   [this](const ActiveBookSwitched &) { Q_EMIT activeBookApplied(); },
                   [this](const BookEditedApplied &) { Q_EMIT activeBookApplied(); },
                   [this](const BookDeletedApplied &) { Q_EMIT activeBookApplied(); },
                   [this](const UserDataReloaded &s) {
                       // Success is announced only if onStoreState() took over the fetched user,
                       // compared by pointer. After sign-out m_user is null, so a late success
                       // fails this test, a late failure fails the next, and neither signal fires.
                       if (s.result && m_user == *s.result)
                           Q_EMIT userDataReloaded();
                       else if (!s.result && m_user)
                           Q_EMIT userDataReloadFailed(
                               s.result.error().message.value_or(ApiTexts::unknownError));
                   },
                   [this](const SignedOut &) { Q_EMIT signedOut(); },
                   [this](const FirstRunWithoutBook &) { Q_EMIT firstRunWithoutBook(); },
                   [this](const MenuTutorialRequested &) { Q_EMIT menuTutorialRequested(); },
                   [this](const MainPageRequested &) { Q_EMIT mainPageRequested(); },
                   [this](const NewBookPageRequested &) { Q_EMIT newBookPageRequested(); },
                   [](const auto &) {},
               },
        state);
}

namespace {

// A list of the user's records where its holder keeps it, for a model to
// read; none when there is no holder.
template <typename Holder, typename T>
std::shared_ptr<const QList<std::shared_ptr<T>>> heldList(
    const std::shared_ptr<Holder> &holder, QList<std::shared_ptr<T>> Holder::*list)
{
    if (!holder)
        return nullptr;
    // Points at the list but shares ownership of its holder, so the list outlives its use by a
    // model. The same holder gives the same address, by which RecordListModel tells a list
    // refilled in place from another one.
    return { holder, &(*holder.*list) };
}

} // namespace

// Either the user or the warehouse may own the rows: the commodity events sent above carry only
// the warehouse.
void SignedInUser::follow(const TouchedRows &rows)
{
    // Rows of another user's lists (an event sent before a reload replaced
    // the user) are none of these lists'.
    if (!m_user || (rows.owner != m_user.get() && rows.owner != m_user->warehouse.get()))
        return;
    const auto &book = m_user->activeBook;
    // All five are called even if one list was touched: without edits a model takes the pointer
    // and tells views nothing. After a switch, parties and entries read the new active book.
    m_books->follow(rows.books, heldList(m_user, &UserProfile::books));
    m_parties->follow(rows.parties, heldList(book, &Book::parties));
    m_entries->follow(rows.entries, heldList(book, &Book::transactions));
    m_bankAccounts->follow(rows.bankAccounts, heldList(m_user, &UserProfile::bankAccounts));
    m_commodities->follow(rows.commodities, heldList(m_user->warehouse, &Warehouse::commodities));
}

void SignedInUser::resetLists()
{
    const std::shared_ptr<Book> book = m_user ? m_user->activeBook : nullptr;
    m_books->reset(heldList(m_user, &UserProfile::books));
    m_parties->reset(heldList(book, &Book::parties));
    m_entries->reset(heldList(book, &Book::transactions));
    m_bankAccounts->reset(heldList(m_user, &UserProfile::bankAccounts));
    m_commodities->reset(heldList(m_user ? m_user->warehouse : nullptr, &Warehouse::commodities));
}

void SignedInUser::reread()
{
    Shown next;
    if (m_user) {
        const UserProfile &user = *m_user;
        next.name = user.name;
        if (const auto &book = user.activeBook) {
            // Filled by position, in the order ActiveBook declares its fields. The three sums
            // share one type, so swapping two would compile and show wrong figures.
            next.book = { true, book->id, book->name, book->currency, book->bookCurrency, book->debtSum,
                book->claimSum, book->balance, book->status };
        }
        next.bankTotal = user.bankBalanceTotal;
        next.bankTotalToman = user.bankBalanceTotalToman;
        next.smsCredit = user.smsCredit;
        next.stockValue = user.warehouse ? user.warehouse->stockValue : 0;
    }
    // Stored before the first signal, so a nameChanged handler that reads another property gets
    // its new value. If only the SMS credit goes from 5 to 4, only smsCreditChanged fires.
    const Shown before = std::exchange(m_shown, next);
    if (before.name != next.name)
        Q_EMIT nameChanged();
    // One difference notifies the whole book: a balance going from 100 to 250 makes bindings on
    // its name reread too.
    if (!(before.book == next.book))
        Q_EMIT activeBookChanged();
    if (before.bankTotal != next.bankTotal || before.bankTotalToman != next.bankTotalToman)
        Q_EMIT bankTotalsChanged();
    if (before.smsCredit != next.smsCredit)
        Q_EMIT smsCreditChanged();
    if (before.stockValue != next.stockValue)
        Q_EMIT stockValueChanged();
}
