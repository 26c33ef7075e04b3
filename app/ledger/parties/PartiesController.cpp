/*
 * Turns the parties page's calls into events, handles each event in a coroutine that emits states,
 * and lets present() carry each state to the page's properties, signals and the signed-in user's
 * store. Loading is a chain: parties are fetched, put in the store, and only then are the book's
 * entries asked for. Changes travel the other way too: the store's signals lead back to new events
 * or a new summary. The list model follows the store by itself, so the code here mainly chooses
 * between the whole list and a result, and keeps the empty-list message in step.
 */
#include "ledger/parties/PartiesController.h"

#include "core/controller/Overloaded.h"
#include "core/format/PersianFormat.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/Clock.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/parties/PartyListQuery.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <algorithm>

PartiesController::PartiesController(QObject *parent)
    : PartiesController(locate<AccountPartyRepository>(), locate<BookTransactionRepository>(),
        locate<PreferencesStore>(), SignedInUser::registered(), locate<UserDataController>(), currentClock(),
        parent)
{
}

// Members are initialized in the order they are declared, so m_list can take m_signedInUser. The
// parameter signedInUser is already moved from by then and must not be used for it.
PartiesController::PartiesController(std::shared_ptr<AccountPartyRepository> parties,
    std::shared_ptr<BookTransactionRepository> transactions, std::shared_ptr<PreferencesStore> preferences,
    std::shared_ptr<SignedInUser> signedInUser, std::shared_ptr<UserDataController> store,
    std::shared_ptr<Clock> clock, QObject *parent)
    : ControllerBase(parent)
    , m_partyRepository(std::move(parties))
    , m_transactions(std::move(transactions))
    , m_preferences(std::move(preferences))
    , m_signedInUser(std::move(signedInUser))
    , m_store(std::move(store))
    , m_clock(std::move(clock))
    , m_list(new PartyListModel(m_signedInUser, this))
{
    // The default sort state has an empty label, so the label is set to match its default sort
    // type before the user has sorted anything.
    m_sort.label = partySortLabel(ListSortType::newest);
    on<OpenNewPartySheetEvent>(&PartiesController::onOpenNewPartySheet);
    on<LoadPartiesEvent>(&PartiesController::onLoadParties);
    on<SortFilterPartiesEvent>(&PartiesController::onSortFilter);
    on<RequestNewPartyEvent>(&PartiesController::onRequestNewParty);
    on<LoadBookTransactionsEvent>(&PartiesController::onLoadBookTransactions);
    on<SearchPartiesEvent>(&PartiesController::onSearch);
    on<CreatePartyEvent>(&PartiesController::onCreateParty);
    on<ToggleSeparateSumsEvent>(&PartiesController::onToggleSeparateSums);
    on<SummarizePeriodEvent>(&PartiesController::onSummarizePeriod);

    connect(m_signedInUser.get(), &SignedInUser::storeApplied, this, &PartiesController::onStoreApplied);
    connect(m_signedInUser.get(), &SignedInUser::userReplaced, this, &PartiesController::onUserReplaced);
    // The store changes the rows behind the page's back: what the list area
    // says follows them.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_list, signal, this, &PartiesController::followRows);
    connect(m_list, &QAbstractItemModel::modelReset, this, &PartiesController::followRows);
    connect(m_list, &QAbstractItemModel::layoutChanged, this, &PartiesController::followRows);
    // No state has been presented yet, so the empty-list message is set here by hand.
    showList(std::nullopt, PartiesTexts::noParties);
}

PartiesController::~PartiesController() = default;

// Null means either no user or a user without an active book; callers treat the two alike.
std::shared_ptr<const Book> PartiesController::activeBook() const
{
    const auto user = m_signedInUser->user();
    return user ? user->activeBook : nullptr;
}

AccountPartyList PartiesController::pageParties() const
{
    // The page's list keeps the book's parties latest update first as the
    // store changes them: no sort of the whole book at each search.
    return activeBook() ? m_list->wholeList() : AccountPartyList {};
}

void PartiesController::start(bool openNewPartySheet)
{
    // The sheet is asked for as the controller is made, before the page's
    // own start.
    if (openNewPartySheet)
        add(OpenNewPartySheetEvent {});
    setSummaryFromActiveBook(true);
    // A list already in the store is shown as it is. Without an active book pageParties() is empty
    // too, so a load is asked for in that case as well.
    if (pageParties().isEmpty())
        loadParties();
}

void PartiesController::loadParties()
{
    add(LoadPartiesEvent {});
}

void PartiesController::sortFilter(
    ListSortType sortType, bool showSettled, bool showCreditors, bool showDebtors)
{
    // The whole list goes into the event, not the rows now shown, so sorting after a search starts
    // from all the book's parties again.
    add(SortFilterPartiesEvent { sortType, showSettled, showCreditors, showDebtors, pageParties() });
}

void PartiesController::search(const QString &query)
{
    // Each search also starts from the whole list: going from "abc" back to "ab" brings back rows
    // the longer query had dropped.
    add(SearchPartiesEvent { query, pageParties() });
}

void PartiesController::requestNewParty()
{
    add(RequestNewPartyEvent { activeBook() });
}

void PartiesController::createParty(const QString &name, const QString &phone)
{
    add(CreatePartyEvent { name, phone });
}

void PartiesController::toggleSeparateSums(bool separate)
{
    add(ToggleSeparateSumsEvent { separate });
}

void PartiesController::summarizePeriod(DateFilter period)
{
    add(SummarizePeriodEvent { period, activeBook() });
}

AccountParty PartiesController::partyOf(const QString &id) const
{
    const auto book = activeBook();
    if (!book)
        return {};
    // Null entries are skipped. The search covers the whole active book, so a party that a search
    // or filter has hidden is still found, and the caller gets a copy.
    const auto found = std::ranges::find_if(book->parties, [&id](const auto &p) { return p && p->id == id; });
    return found != book->parties.cend() ? **found : AccountParty {};
}

// Properties first, signals last: a page may send its next event from a
// signal handler, and that event's states must find the page up to date.
Presented PartiesController::present(const PartiesState &state)
{
    // For any other kind of state get_if gives null, which is how sortApplied goes back to false.
    presentSort(std::get_if<PartiesSortedState>(&state));
    // Only the sorted and searched states show a list of their own. Every other branch returns to
    // the whole list, so a result lasts just until the next state, even when that state has
    // nothing to do with the list.
    return visitState(
        state, [this](const PartiesInitialState &) { showList(std::nullopt, PartiesTexts::noParties); },
        [this](const PartiesBusyState &) { showList(std::nullopt, PartiesTexts::noParties); },
        [this](const PartiesLoadedState &s) { presentLoaded(s.result); },
        [this](const PartiesSortedState &s) { showList(s.parties, PartiesTexts::nothingFound, true); },
        [this](const PartiesSearchedState &s) { showList(s.parties, PartiesTexts::nothingFound); },
        [this](const PeriodSummaryState &s) {
            showList(std::nullopt, PartiesTexts::noParties);
            presentSummary(s);
        },
        [this](const SeparateSumsToggledState &s) {
            showList(std::nullopt, PartiesTexts::noParties);
            assign(m_separateSums, s.separate, &PartiesController::separateSumsChanged);
        },
        [this](const BookTransactionsLoadedState &s) {
            showList(std::nullopt, PartiesTexts::noParties);
            // A failed load of the entries is not shown.
            if (s.result)
                m_signedInUser->appendTransactions(*s.result);
        },
        [this](const NewPartySheetRequestedState &) {
            showList(std::nullopt, PartiesTexts::noParties);
            Q_EMIT newPartySheetRequested();
        },
        [this](const ShowPartiesTutorialState &) {
            showList(std::nullopt, PartiesTexts::noParties);
            Q_EMIT tutorialRequested();
        },
        [this](const NewPartyGateState &s) {
            showList(std::nullopt, PartiesTexts::noParties);
            if (s.noBook)
                Q_EMIT bookRequired();
            else
                Q_EMIT newPartySheetRequested();
        },
        [this](const NewPartyInputErrorState &s) {
            showList(std::nullopt, PartiesTexts::noParties);
            Q_EMIT failed(s.message);
        },
        [this](const PartyCreatedState &s) {
            showList(std::nullopt, PartiesTexts::noParties);
            // The new party goes first in the active book.
            if (s.result)
                m_signedInUser->selectParty(*s.result);
            // The outcome is announced after selectParty, so the store has been given the party
            // before a handler of partyCreated runs.
            emitOutcome(s.result, &PartiesController::partyCreated, &PartiesController::failed);
        });
}

void PartiesController::presentLoaded(const Result<AccountPartyList> &result)
{
    if (!result) {
        showList(std::nullopt, PartiesTexts::noParties);
        // Must come after showList, which may have just set the noParties text. The failure text
        // is set even when rows are present, and the store's parties are left as they were.
        showMessage(PartiesTexts::loadFailed);
        return;
    }
    // The loaded list becomes the page's list, latest update first, and the
    // active book's list in the store. Without a book nothing was loaded
    // and there are no entries to load.
    showList(std::nullopt, PartiesTexts::noParties);
    if (!activeBook())
        return;
    m_signedInUser->replaceParties(sortedByLatestUpdate(*result));
    // Sent after the parties have gone to the store. A failed load of parties returns earlier, so
    // it asks for no entries.
    add(LoadBookTransactionsEvent {});
}

void PartiesController::presentSummary(const PeriodSummaryState &summary)
{
    // Entries change parties' updates: the page's list shows the latest
    // update first again (its view sorts; the store's list stays as it is).
    showList(std::nullopt, PartiesTexts::noParties);
    setSummary(summary);
}

// The sort's settings stay after the list goes on to another state; only
// `sortApplied` follows every state.
void PartiesController::presentSort(const PartiesSortedState *sorted)
{
    // Compared before m_sortApplied is overwritten. The first search after a sort turns it from
    // true to false and signals once; a second search finds false already there and signals
    // nothing.
    bool changed = m_sortApplied != (sorted != nullptr);
    m_sortApplied = sorted != nullptr;
    if (sorted) {
        changed = changed || m_sort.sortType != sorted->sortType || m_sort.label != sorted->label
            || m_sort.showSettled != sorted->showSettled || m_sort.showCreditors != sorted->showCreditors
            || m_sort.showDebtors != sorted->showDebtors;
        // The parties are left empty on purpose: only the settings are needed later, and keeping
        // the list would hold its records for as long as the page lives.
        m_sort = PartiesSortedState { sorted->label, sorted->sortType, {}, sorted->showSettled,
            sorted->showCreditors, sorted->showDebtors };
    }
    if (changed)
        Q_EMIT sortChanged();
}

void PartiesController::showList(
    std::optional<AccountPartyList> list, const QString &emptyMessage, bool picture)
{
    // Kept even while there are rows, for followRows to use later. If a search shows one party and
    // the store then removes it, the row count drops to 0 and nothingFound appears without a new
    // state.
    m_emptyMessage = emptyMessage;
    m_emptyPicture = picture;
    if (list)
        m_list->show(*list);
    else
        m_list->showWholeList();
    // Called directly because the model may signal nothing: showWholeList() returns at once when
    // the whole list is already shown, yet the message may have changed.
    followRows();
}

void PartiesController::followRows()
{
    // A failed load keeps its message until the next state.
    if (const auto *loaded = stateAs<PartiesLoadedState>(); loaded && !loaded->result)
        return;
    const bool empty = m_list->rowCount() == 0;
    const QString message = empty ? m_emptyMessage : QString();
    const bool withPicture = empty && m_emptyPicture;
    // Row changes are frequent and seldom alter the message, so the signal goes out only when the
    // text or the picture differs.
    if (message != m_listMessage || withPicture != m_listPicture) {
        m_listMessage = message;
        m_listPicture = withPicture;
        Q_EMIT listChanged();
    }
}

// Sets the shown text alone and leaves m_emptyMessage as it is, so the next followRows that is not
// held back by a failed load replaces this message.
void PartiesController::showMessage(const QString &message)
{
    if (message == m_listMessage && !m_listPicture)
        return;
    m_listMessage = message;
    m_listPicture = false;
    Q_EMIT listChanged();
}

void PartiesController::onStoreApplied()
{
    if (!m_store)
        return;
    // The store's current state tells which change was applied. A handler for an exact type is
    // preferred over the generic one, which ignores the rest. Changed entries and a deleted party
    // put the card back to the total period.
    std::visit(Overloaded {
                   [this](const ActiveBookSwitched &) {
                       // The card takes the new book's kept sums at once, before the load has
                       // answered.
                       setSummaryFromActiveBook(true);
                       loadParties();
                   },
                   [this](const BookDeletedApplied &) {
                       setSummaryFromActiveBook(false);
                       loadParties();
                   },
                   [this](const BookAddedApplied &) { Q_EMIT newPartySheetRequested(); },
                   [this](const BookTransactionAddedApplied &) { summarizePeriod(DateFilter::total); },
                   [this](const BookTransactionEditedApplied &) { summarizePeriod(DateFilter::total); },
                   [this](const BookTransactionDeletedApplied &) { summarizePeriod(DateFilter::total); },
                   [this](const AccountPartyDeletedApplied &) { summarizePeriod(DateFilter::total); },
                   [](const auto &) {},
               },
        m_store->state());
}

// A reloaded user: the card shows its active book, the period stays, and
// the parties are loaded again.
void PartiesController::onUserReplaced()
{
    // Without a user nothing is loaded and the card keeps its last figures.
    if (!m_signedInUser->user())
        return;
    setSummaryFromActiveBook(false);
    loadParties();
}

void PartiesController::setSummaryFromActiveBook(bool resetPeriod)
{
    // Starts from zero sums and a clear status, which is what the card shows when there is no
    // active book.
    PeriodSummaryState summary;
    summary.period = resetPeriod ? DateFilter::total : m_summary.period;
    if (const auto book = activeBook()) {
        summary.net = book->balance;
        // The income field carries the book's debt sum and the outcome field its claim sum;
        // debtLine() and claimLine() read them back under those names.
        summary.incomeSum = book->debtSum;
        summary.outcomeSum = book->claimSum;
        summary.status = book->status;
    }
    setSummary(summary);
}

void PartiesController::setSummary(PeriodSummaryState summary)
{
    // Five properties share one signal, so all five are compared before m_summary is overwritten;
    // the same figures again stay silent.
    const bool changed = summary.net != m_summary.net || summary.incomeSum != m_summary.incomeSum
        || summary.outcomeSum != m_summary.outcomeSum || summary.period != m_summary.period
        || summary.status != m_summary.status;
    m_summary = summary;
    if (changed)
        Q_EMIT summaryChanged();
}

QCoro::Task<> PartiesController::onOpenNewPartySheet(OpenNewPartySheetEvent)
{
    emitState(NewPartySheetRequestedState {});
    co_return;
}

QCoro::Task<> PartiesController::onLoadParties(LoadPartiesEvent)
{
    if (m_preferences->isDashboardTutorialSeen() && !m_preferences->isMainTutorialSeen()) {
        // Marked before the state is emitted: a handler of tutorialRequested may ask for a load,
        // which must reach the repository and not the tutorial again. This event ends without a
        // fetch.
        m_preferences->markMainTutorialSeen();
        emitState(ShowPartiesTutorialState {});
        co_return;
    }
    co_await callRepository<PartiesLoadedState>(m_partyRepository, &AccountPartyRepository::fetchBookParties);
}

QCoro::Task<> PartiesController::onSortFilter(SortFilterPartiesEvent event)
{
    const PartyStatusFilter filter { event.showSettled, event.showCreditors, event.showDebtors };
    // The settings travel back with the sorted list, since presentSort() learns them only from the
    // state.
    emitState(PartiesSortedState { partySortLabel(event.sortType), event.sortType,
        sortFilterParties(event.parties, event.sortType, filter), event.showSettled, event.showCreditors,
        event.showDebtors });
    co_return;
}

QCoro::Task<> PartiesController::onRequestNewParty(RequestNewPartyEvent event)
{
    emitState(NewPartyGateState { event.book == nullptr });
    co_return;
}

QCoro::Task<> PartiesController::onLoadBookTransactions(LoadBookTransactionsEvent)
{
    // Not a coroutine itself: it hands on the repository call's task, which is fine because the
    // event holds no data that must stay alive.
    return callRepository<BookTransactionsLoadedState, NoBusyState>(
        m_transactions, &BookTransactionRepository::fetchBookTransactions);
}

QCoro::Task<> PartiesController::onSearch(SearchPartiesEvent event)
{
    emitState(PartiesSearchedState { searchParties(event.parties, event.query) });
    co_return;
}

QCoro::Task<> PartiesController::onCreateParty(CreatePartyEvent event)
{
    // A name of spaces alone becomes empty and is refused before any repository call, while " Shop
    // " is sent as "Shop".
    const QString name = event.name.trimmed();
    if (name.isEmpty()) {
        emitState(NewPartyInputErrorState { PartiesTexts::nameMissing });
        co_return;
    }
    // The contact picker fills the phone field with Persian digits, so they are converted before
    // sending. The phone is not required: an empty one goes through.
    co_await callRepository<PartyCreatedState>(
        m_partyRepository, &AccountPartyRepository::createParty, name, toEnglishDigits(event.phone));
}

QCoro::Task<> PartiesController::onToggleSeparateSums(ToggleSeparateSumsEvent event)
{
    emitState(SeparateSumsToggledState { event.separate });
    co_return;
}

QCoro::Task<> PartiesController::onSummarizePeriod(SummarizePeriodEvent event)
{
    // The whole book's sums are the ones the store keeps entry by entry
    // under the same sign rule: no pass over every entry after each change.
    if (const auto &book = event.book;
        event.period == DateFilter::total && book && !book->transactions.isEmpty()) {
        // Reached only when the book holds entries; a missing book or one without entries goes to
        // the pass below. The values fill the state by position, so their order must match its
        // fields.
        emitState(
            PeriodSummaryState { book->balance, book->debtSum, book->claimSum, event.period, book->status });
        co_return;
    }
    // The leading :: is needed because the member function of the same name hides the free one.
    // The book may be null here; the event keeps it alive during the call.
    const PeriodSummary sums = ::summarizePeriod(event.book.get(), event.period, m_clock->now());
    emitState(PeriodSummaryState { sums.net, sums.incomeSum, sums.outcomeSum, event.period, sums.status });
    co_return;
}
