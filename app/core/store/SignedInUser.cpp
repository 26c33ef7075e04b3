#include "core/store/SignedInUser.h"

#include "core/controller/Overloaded.h"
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
    , m_books(new StoreListModel(StoreRows::bookRoles(), this))
    , m_parties(new StoreListModel(StoreRows::partyRoles(), this))
    , m_bankAccounts(new StoreListModel(StoreRows::bankAccountRoles(), this))
    , m_commodities(new StoreListModel(StoreRows::commodityRoles(), this))
{
}

SignedInUser::~SignedInUser() = default;

std::shared_ptr<SignedInUser> SignedInUser::registered()
{
    auto &locator = ServiceLocator::instance();
    if (!locator.isRegistered<SignedInUser>())
        locator.registerSingleton(makeShared<SignedInUser>(nullptr));
    return locator.get<SignedInUser>();
}

SignedInUser *SignedInUser::create(QQmlEngine *engine, QJSEngine *)
{
    const auto user = registered();
    new EngineHold(user, engine);
    QJSEngine::setObjectOwnership(user.get(), QJSEngine::CppOwnership);
    return user.get();
}

void SignedInUser::followStore(std::shared_ptr<UserDataController> store)
{
    QObject::disconnect(m_storeConnection);
    m_store = std::move(store);
    if (m_store)
        m_storeConnection
            = connect(m_store.get(), &ControllerBase::stateEmitted, this, &SignedInUser::onStoreState);
}

void SignedInUser::setUser(UserHandle user)
{
    m_user = std::move(user);
    reread(true);
    Q_EMIT userReplaced();
}

void SignedInUser::signIn(const UserProfile &user)
{
    setUser(std::make_shared<UserProfile>(user));
}

void SignedInUser::send(UserDataEvent event)
{
    if (m_user && m_store)
        m_store->add(std::move(event));
}

std::shared_ptr<Book> SignedInUser::heldBook(const Book &book) const
{
    if (m_user) {
        const auto &books = m_user->books;
        const auto found
            = std::ranges::find_if(books, [&book](const auto &b) { return b && b->id == book.id; });
        if (found != books.end())
            return *found;
    }
    return std::make_shared<Book>(book);
}

void SignedInUser::applyTransactionAdded(const BookTransaction &transaction)
{
    send(ApplyBookTransactionAdded { transaction, m_user });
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
    send(SelectAccountParty { std::make_shared<AccountParty>(party) });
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
    send(ApplyBookAdded { std::make_shared<Book>(book) });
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
    send(SwitchActiveBook { heldBook(book) });
}

void SignedInUser::appendTransactions(QList<std::shared_ptr<BookTransaction>> transactions)
{
    send(AppendBookTransactions { std::move(transactions), m_user });
}

void SignedInUser::setSmsCredit(qint64 credit)
{
    if (credit == m_smsCredit)
        return;
    m_smsCredit = credit;
    Q_EMIT smsCreditChanged();
}

void SignedInUser::onStoreState()
{
    finishStoreState();
    reread(false);
    Q_EMIT storeApplied();
}

void SignedInUser::finishStoreState()
{
    if (!m_user || !m_store)
        return;
    UserProfile &user = *m_user;
    std::visit(Overloaded {
                   [&user](const AccountPartiesReplaced &s) {
                       if (user.activeBook)
                           user.activeBook->parties = s.parties;
                   },
                   [&user](const BookAddedApplied &s) {
                       user.books.prepend(s.book);
                       user.activeBook = s.book;
                   },
                   [&user](const ActiveBookSwitched &s) { user.activeBook = s.book; },
                   [&user](const AccountPartySelected &s) {
                       if (user.activeBook)
                           user.activeBook->parties.prepend(s.party);
                   },
                   [](const auto &) {},
               },
        m_store->state());
}

void SignedInUser::reread(bool reset)
{
    Shown next;
    if (m_user) {
        const UserProfile &user = *m_user;
        next.name = user.name;
        if (const auto &book = user.activeBook) {
            next.book = { true, book->id, book->name, book->currency, book->bookCurrency, book->debtSum,
                book->claimSum, book->balance, book->status };
        }
        next.bankTotal = user.bankBalanceTotal;
        next.bankTotalToman = user.bankBalanceTotalToman;
        next.stockValue = user.warehouse ? user.warehouse->stockValue : 0;
    }
    const Shown before = std::exchange(m_shown, next);
    if (before.name != next.name)
        Q_EMIT nameChanged();
    if (!(before.book == next.book))
        Q_EMIT activeBookChanged();
    if (before.bankTotal != next.bankTotal || before.bankTotalToman != next.bankTotalToman)
        Q_EMIT bankTotalsChanged();
    if (before.stockValue != next.stockValue)
        Q_EMIT stockValueChanged();

    const UserProfile none;
    const UserProfile &user = m_user ? *m_user : none;
    const auto put = [reset](StoreListModel *model, StoreRows::Rows rows) {
        if (reset)
            model->reset(std::move(rows));
        else
            model->update(std::move(rows));
    };
    put(m_books, StoreRows::books(user));
    put(m_parties, StoreRows::activeBookParties(user));
    put(m_bankAccounts, StoreRows::bankAccounts(user));
    put(m_commodities, StoreRows::commodities(user));
}
