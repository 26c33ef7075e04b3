/*
 * Turns the page's transactions controller and the store into what the list area shows. Each state
 * the controller emits becomes a list mode, an empty text and a picture flag, while the date and
 * emptiness questions are answered straight from its model when asked. On the other path, an
 * applied store change that touched an entry makes the party with the set id be looked up in the
 * active book and sent out. Until a controller is set, the list counts as empty.
 */
#include "ledger/party/PartyPageEntries.h"

#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/TransactionsController.h"

namespace {

const QString nothingFound = QStringLiteral("موردی یافت نشد");
const QString nothingYet = QStringLiteral("هنوز مبلغی ثبت نشده");

// The ends of the shown entries' dates, whatever order the list is in; an
// entry whose date could not be read has no place on them.
QDateTime dateEnd(const BookTransactionList &entries, bool newest)
{
    // Starts invalid, so the first dated entry is taken whichever end is asked for; later ones
    // replace it only when strictly newer or older. For days 3, 5, 1 the newest goes 3, 5 and
    // stays, the oldest goes 3, then 1.
    QDateTime end;
    for (const auto &entry : entries) {
        if (entry && entry->date && (!end.isValid() || (newest ? *entry->date > end : *entry->date < end)))
            end = *entry->date;
    }
    return end;
}

} // namespace

PartyPageEntries::PartyPageEntries(QObject *parent)
    : PartyPageEntries(SignedInUser::registered(), parent)
{
}

PartyPageEntries::PartyPageEntries(std::shared_ptr<SignedInUser> user, QObject *parent)
    : QObject(parent)
    , m_user(std::move(user))
    , m_emptyText(nothingYet)
{
    connect(m_user.get(), &SignedInUser::storeApplied, this, &PartyPageEntries::followStore);
}

PartyPageEntries::~PartyPageEntries() = default;

void PartyPageEntries::setPartyId(const QString &id)
{
    if (m_partyId == id)
        return;
    m_partyId = id;
    Q_EMIT partyIdChanged();
}

void PartyPageEntries::setTransactions(TransactionsController *transactions)
{
    if (m_transactions == transactions)
        return;
    // The old connection must go first: the handler reads `m_transactions`, so a late signal from
    // the former controller would be answered with the new one's state, or through a null pointer.
    // The mode stays as it was until the new controller emits.
    disconnect(m_transactionsConnection);
    m_transactions = transactions;
    if (transactions)
        m_transactionsConnection = connect(
            transactions, &ControllerBase::stateEmitted, this, &PartyPageEntries::followTransactions);
    Q_EMIT transactionsChanged();
}

bool PartyPageEntries::takeFromStore() const
{
    return !isEmpty();
}

bool PartyPageEntries::isEmpty() const
{
    // The `QPointer` turns null when the controller is destroyed, so this check also keeps both
    // date methods from reaching a model that is gone.
    return !m_transactions || !m_transactions->model() || m_transactions->model()->entries().isEmpty();
}

QDateTime PartyPageEntries::newestDate() const
{
    return isEmpty() ? QDateTime() : dateEnd(m_transactions->model()->entries(), true);
}

QDateTime PartyPageEntries::oldestDate() const
{
    return isEmpty() ? QDateTime() : dateEnd(m_transactions->model()->entries(), false);
}

void PartyPageEntries::setMode(ListMode mode, const QString &emptyText, bool emptyPicture)
{
    // The three values share one signal, so they are compared and stored together: a listener
    // never sees a new mode with the old text.
    if (m_mode == mode && m_emptyText == emptyText && m_emptyPicture == emptyPicture)
        return;
    m_mode = mode;
    m_emptyText = emptyText;
    m_emptyPicture = emptyPicture;
    Q_EMIT modeChanged();
}

void PartyPageEntries::followTransactions()
{
    const TransactionsState &state = m_transactions->state();
    if (std::holds_alternative<TransactionsBusyState>(state)) {
        setMode(ListMode::loading, nothingYet, false);
    } else if (std::holds_alternative<TransactionsSortedState>(state)) {
        setMode(ListMode::entries, nothingFound, true);
    } else if (std::holds_alternative<TransactionsSearchedState>(state)) {
        setMode(ListMode::entries, nothingFound, false);
    } else if (const auto *loaded = std::get_if<PartyTransactionsLoadedState>(&state)) {
        // A failed load is still a loaded state, so its result decides between the error mode and
        // the entries.
        if (!loaded->result) {
            setMode(ListMode::loadFailed, nothingYet, false);
            return;
        }
        setMode(ListMode::entries, nothingYet, false);
    } else {
        // Any other state also returns to the entries, which ends a loading mode set earlier.
        setMode(ListMode::entries, nothingYet, false);
    }
}

void PartyPageEntries::followStore()
{
    // Without the registered controller the kind of change can't be told, so nothing is sent.
    if (!ServiceLocator::instance().isRegistered<UserDataController>())
        return;
    const UserDataState &state = locate<UserDataController>()->state();
    // Only these change the party's sums in the store.
    if (!std::holds_alternative<BookTransactionAddedApplied>(state)
        && !std::holds_alternative<BookTransactionEditedApplied>(state)
        && !std::holds_alternative<BookTransactionDeletedApplied>(state))
        return;
    const auto user = m_user->user();
    if (!user || !user->activeBook)
        return;
    const auto &parties = user->activeBook->parties;
    const auto held = std::ranges::find_if(
        parties, [this](const auto &party) { return party && party->id == m_partyId; });
    // Null parties are skipped in the search, and an id the active book doesn't hold sends
    // nothing.
    if (held != parties.cend())
        Q_EMIT storedPartyChanged(**held);
}
