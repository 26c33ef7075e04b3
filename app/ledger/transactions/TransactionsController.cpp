/*
 * Turns each page call into an event and lets the states that the event's handler emits change the
 * page and the signed-in user's store. The calling methods put into the event what the handler
 * works on, such as the page's entries or the store's parties, as they are at that moment.
 * Handlers compute or await and emit states; present() is where the model, the shown properties
 * and the store are written. A create or edit form is also answered through the outcome callback
 * in its event, after present() has run.
 */
#include "ledger/transactions/TransactionsController.h"

#include "banking/accounts/BankRepository.h"
#include "banking/sms/LocalDatabase.h"
#include "core/entries/EntryAmount.h"
#include "core/format/PersianFormat.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/StoreRows.h"
#include "goods/documents/InvoiceDocumentCache.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "goods/invoice/InvoiceLineRules.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionListQuery.h"
#include "ledger/transactions/TransactionShareText.h"

#include <QDebug>
#include <QJsonArray>
#include <algorithm>

namespace {

// Gives null for a service that need not be registered. The party repository, the SMS database and
// the invoice cache come this way, and each is tested for null before it is used; the bank and
// entry repositories are required.
template <typename T>
std::shared_ptr<T> locateIfRegistered()
{
    return ServiceLocator::instance().isRegistered<T>() ? locate<T>() : nullptr;
}

// The call's input from a create or edit form, or the amount rule's message.
// Both events carry the same form fields.
template <typename FormEvent>
std::expected<BookTransactionInput, QString> entryInput(const FormEvent &event)
{
    // An invoice with no lines yet still counts as an invoice for the amount rule, because only
    // the presence of the list is passed on. Further down the same empty list adds no
    // `commodities` to the input.
    const auto amount = parseEntryAmount(event.amountText, event.invoiceLines.has_value());
    if (!amount)
        return std::unexpected(amount.error());
    BookTransactionInput input;
    input.partyId = event.partyId;
    input.bankId = event.bankId;
    if (event.invoiceLines && !event.invoiceLines->isEmpty()) {
        QJsonArray maps;
        for (const InvoiceLine &line : *event.invoiceLines)
            maps.append(invoiceLineToJson(line));
        input.commodities = maps;
    }
    input.amount = *amount;
    // A new entry always has a date; an edit may keep the stored one.
    if (const std::optional<QDateTime> date = event.date)
        input.dateText = WireDate::write(*date);
    // A description of blanks only is sent as an empty one.
    input.description = event.description.trimmed();
    input.imageFile = event.imageFile;
    input.ioType = toWire(event.direction);
    return input;
}

// Deletes the entry, then its recorded-SMS link, whether or not the page
// that asked is still there. The service deleted the entry: a link that
// cannot be removed now only leaves its message marked as recorded, and
// the entry is still gone.
QCoro::Task<Result<BookTransaction>> deleteWithSmsLink(
    BookTransactionRepository &transactions, QString entryId, std::shared_ptr<LocalDatabase> database)
{
    // The id and the database are held by value in the coroutine's frame, so both are still there
    // after the wait. The link is touched only once the deletion has succeeded: a refused deletion
    // keeps the link of an entry that still exists.
    auto result = co_await transactions.deleteTransaction(std::move(entryId));
    if (result && database) {
        // Uses the id of the entry the service returned, since `entryId` was moved into the call
        // above.
        const auto removed = database->deleteByBookTransactionId(result->id);
        if (!removed)
            qWarning() << "deleteTransaction: the recorded-SMS link of" << result->id
                       << "was not removed:" << removed.error();
    }
    co_return result;
}

} // namespace

// Runs one create or edit: the busy state, the awaited repository call, then `state` with the
// call's result put in. `state` arrives holding what the repository does not return, such as
// whether an SMS was asked for. When awaitCall() gives nothing back, the coroutine ends there: no
// further state, no outcome, and no member touched. The parameters are taken by value because they
// must live across the wait.
template <typename ResultState, typename Method, typename... Args>
QCoro::Task<> TransactionsController::changeEntry(
    ResultState state, EntryOutcome outcome, Method method, Args... args)
{
    emitState(TransactionsBusyState {});
    auto result = co_await awaitCall(m_transactions, method, std::move(args)...);
    if (!result)
        co_return;
    state.result = std::move(*result);
    // The store first (present() applies an accepted change), then the form
    // that asked, and only that form, hears how its own call ended.
    emitState(state);
    if (outcome)
        outcome(state.result);
}

TransactionsController::TransactionsController(QObject *parent)
    : TransactionsController(locate<BankRepository>(), locate<BookTransactionRepository>(),
        locateIfRegistered<AccountPartyRepository>(), locateIfRegistered<LocalDatabase>(),
        locateIfRegistered<InvoiceDocumentCache>(), parent)
{
}

// Even with its services handed in, the controller takes the signed-in user from
// SignedInUser::registered(), so one has to be in place before a controller is built.
TransactionsController::TransactionsController(std::shared_ptr<BankRepository> banks,
    std::shared_ptr<BookTransactionRepository> transactions, std::shared_ptr<AccountPartyRepository> parties,
    std::shared_ptr<LocalDatabase> database, std::shared_ptr<InvoiceDocumentCache> invoiceDocuments,
    QObject *parent)
    : EntryRecorder(parent)
    , m_banks(std::move(banks))
    , m_transactions(std::move(transactions))
    , m_parties(std::move(parties))
    , m_database(std::move(database))
    , m_invoiceDocuments(std::move(invoiceDocuments))
    , m_signedInUser(SignedInUser::registered())
    , m_banksShown(new RecordListModel<BankAccount>(StoreRows::bankAccountRoles(), this))
{
    // Each event type that the methods below pass to add() is tied to its handler here, before a
    // caller can reach those methods. A new event needs its own line.
    on<UseBankToggleEvent>(&TransactionsController::onUseBankToggle);
    on<SortFilterTransactionsEvent>(&TransactionsController::onSortFilter);
    on<LoadBanksEvent>(&TransactionsController::onLoadBanks);
    on<ShareTransactionEvent>(&TransactionsController::onShare);
    on<CheckNotificationSmsEvent>(&TransactionsController::onCheckNotificationSms);
    on<CreateTransactionEvent>(&TransactionsController::onCreate);
    on<EditTransactionEvent>(&TransactionsController::onEdit);
    on<DeleteTransactionEvent>(&TransactionsController::onDelete);
    on<ReloadBookTransactionsEvent>(&TransactionsController::onReloadBookTransactions);
    on<LoadAmountsListEvent>(&TransactionsController::onLoadAmountsList);
    on<LoadPartyTransactionsEvent>(&TransactionsController::onLoadPartyTransactions);
    on<SearchTransactionsEvent>(&TransactionsController::onSearch);
    on<SearchAmountsListEvent>(&TransactionsController::onSearchAmountsList);
}

TransactionsController::~TransactionsController() = default;

void TransactionsController::setModel(BookTransactionListModel *model)
{
    if (m_model == model)
        return;
    // The new model is given no entries at this point; a later load, sort or search state fills it
    // through present().
    m_model = model;
    Q_EMIT modelChanged();
}

EntryList TransactionsController::pageEntries() const
{
    // Without a model the page counts as an empty list, so sorting and searching still run and
    // still emit their states.
    return m_model ? m_model->entryList() : EntryList {};
}

void TransactionsController::loadPartyTransactions(const QString &partyId)
{
    add(LoadPartyTransactionsEvent { partyId });
}

void TransactionsController::reloadBookTransactions()
{
    add(ReloadBookTransactionsEvent {});
}

void TransactionsController::loadAmountsList()
{
    // The parties the store holds save their fetch.
    const auto user = m_signedInUser->user();
    AccountPartyList parties = user && user->activeBook ? user->activeBook->parties : AccountPartyList {};
    // An empty list goes as nullopt, whether there is no user, no active book or a book without
    // parties. onLoadAmountsList() then fetches the parties before the entries.
    add(LoadAmountsListEvent { parties.isEmpty() ? std::nullopt : std::optional(std::move(parties)) });
}

void TransactionsController::sortFilter(
    ListSortType sortType, bool showReceipts, bool showPayments, bool showSales, bool showPurchases)
{
    add(SortFilterTransactionsEvent {
        sortType, showReceipts, showPayments, showSales, showPurchases, pageEntries() });
}

void TransactionsController::search(const QString &query)
{
    add(SearchTransactionsEvent { query, pageEntries() });
}

void TransactionsController::searchAmountsList(const QString &query)
{
    // A list the page took from the store searches the store's parties.
    AccountPartyList parties = m_model ? m_model->parties() : AccountPartyList {};
    // The store's parties are used only when the model has none. If both are empty the search
    // still runs and matches by cost and description alone.
    if (const auto user = m_signedInUser->user(); parties.isEmpty() && user && user->activeBook)
        parties = user->activeBook->parties;
    add(SearchAmountsListEvent { query, pageEntries(), std::move(parties) });
}

void TransactionsController::deleteTransaction(const QString &transactionId)
{
    add(DeleteTransactionEvent { transactionId });
}

void TransactionsController::shareTransaction(const BookTransaction &transaction, const AccountParty &party)
{
    const auto user = m_signedInUser->user();
    // The commodities go along because onShare() needs them to turn the entry's warehouse lines
    // into invoice lines. Without a user or a warehouse it gets an empty list.
    add(ShareTransactionEvent { transaction,
        user && user->warehouse ? user->warehouse->commodities : QList<std::shared_ptr<Commodity>> {},
        party });
}

void TransactionsController::checkNotificationSms(const QString &phoneNumber)
{
    add(CheckNotificationSmsEvent { phoneNumber });
}

void TransactionsController::toggleUseBank(bool useBank)
{
    const auto user = m_signedInUser->user();
    add(UseBankToggleEvent { useBank, user ? user->bankAccounts : BankAccountList {} });
}

void TransactionsController::createEntry(NewEntry entry, EntryOutcome outcome)
{
    // The outcome travels inside the event, so when two forms ask at about the same time each
    // hears only its own answer. The signals sent by present() reach every listener.
    add(CreateTransactionEvent { std::move(entry), std::move(outcome) });
}

void TransactionsController::editEntry(EditedEntry entry, EntryOutcome outcome)
{
    add(EditTransactionEvent { std::move(entry), std::move(outcome) });
}

// Properties first, the store next, signals last: a page may send its next
// event from a signal handler, and that event's states must find the page
// and the store up to date.
Presented TransactionsController::present(const TransactionsState &state)
{
    // The sort's settings stay after the list goes on to another state;
    // only `sortApplied` follows every state.
    assign(m_sortApplied, std::holds_alternative<TransactionsSortedState>(state),
        &TransactionsController::sortChanged);
    // A sorted, filtered or searched list shows only while it is the latest
    // state, as its chips do: any other state shows the page's whole list
    // again, so that no filter stays on without its chip.
    if (m_model && !std::holds_alternative<TransactionsSortedState>(state)
        && !std::holds_alternative<TransactionsSearchedState>(state)
        && !std::holds_alternative<AmountsSearchedState>(state))
        m_model->showWholeList();
    // True only while the latest state is a reload that succeeded. A failed reload clears it, and
    // so does a state of another kind, such as the busy state of the next call.
    const auto *reloaded = std::get_if<BookTransactionsReloadedState>(&state);
    assign(m_listReloaded, reloaded && reloaded->result.has_value(),
        &TransactionsController::listReloadedChanged);
    assign(m_amountsSearched, std::holds_alternative<AmountsSearchedState>(state),
        &TransactionsController::amountsSearchedChanged);
    // The initial and busy states need nothing more than the flags and the whole list set above,
    // so their handlers are empty.
    return visitState(
        state, [](const TransactionsInitialState &) {}, [](const TransactionsBusyState &) {},
        [this](const TransactionsSortedState &s) {
            assign(m_sort.sortType, s.sortType, &TransactionsController::sortChanged);
            assign(m_sort.sortLabel, s.sortLabel, &TransactionsController::sortChanged);
            assign(m_sort.showReceipts, s.showReceipts, &TransactionsController::sortChanged);
            assign(m_sort.showPayments, s.showPayments, &TransactionsController::sortChanged);
            assign(m_sort.showSales, s.showSales, &TransactionsController::sortChanged);
            assign(m_sort.showPurchases, s.showPurchases, &TransactionsController::sortChanged);
            showList(s.transactions);
        },
        [this](const TransactionsSearchedState &s) { showList(s.transactions); },
        [this](const AmountsSearchedState &s) { showList(s.transactions); },
        // A party's entries or the active book's whole list: the store
        // keeps them, and a page over the store's entries shows them from
        // there.
        [this](const PartyTransactionsLoadedState &s) { storeLoaded(s.result); },
        [this](const BookTransactionsReloadedState &s) { storeLoaded(s.result); },
        [this](const AmountsListLoadedState &s) {
            // The active book's whole list and its parties: the store keeps
            // both, and a page over the store's entries shows them from there.
            if (m_model) {
                m_model->setParties(s.parties);
                m_model->setEntries(s.transactions);
            }
            // The parties are written back only when they differ. If loadAmountsList() took them
            // from this same store, replacing them would be a change that changes nothing.
            const auto user = m_signedInUser->user();
            if (user && user->activeBook && user->activeBook->parties != s.parties)
                m_signedInUser->replaceParties(s.parties);
            m_signedInUser->appendTransactions(s.transactions);
        },
        [this](const AmountsListLoadFailedState &s) { Q_EMIT failed(s.message); },
        [this](const BanksLoadedState &s) {
            // The store's roles, so a bank row reads the same everywhere.
            m_banksShown->reset(s.result.value_or(BankAccountList {}));
            // The rows were already reset to an empty list above, so after a failed load no banks
            // from an earlier one stay on show.
            if (!s.result)
                Q_EMIT failed(s.result.error());
        },
        [this](const TransactionInputErrorState &s) { Q_EMIT inputRefused(s.message); },
        [this](const TransactionCreatedState &s) {
            if (s.result)
                m_signedInUser->applyTransactionAdded(*s.result, s.notificationSmsSent);
            emitOutcome(
                s.result, &TransactionsController::transactionCreated, &TransactionsController::failed);
        },
        [this](const TransactionEditedState &s) {
            if (s.result)
                applyEdited(*s.result);
            emitOutcome(
                s.result, &TransactionsController::transactionEdited, &TransactionsController::failed);
        },
        [this](const TransactionDeletedState &s) {
            // The event carried only an id, so the store is given the entry as the service
            // returned it.
            if (s.result)
                m_signedInUser->applyTransactionDeleted(*s.result);
            emitOutcome(
                s.result, &TransactionsController::transactionDeleted, &TransactionsController::failed);
        },
        [this](const TransactionShareReadyState &s) {
            // onShare() fills one of the two: the text for an entry without commodities, the file
            // path for an invoice. The other goes out as an empty string, by which a listener can
            // tell them apart.
            Q_EMIT shareReady(s.pdfFile.value_or(QString()), s.shareText.value_or(QString()));
        },
        [this](const TransactionShareFailedState &s) { Q_EMIT failed(s.message); },
        [this](const SmsNotAllowedState &s) { Q_EMIT smsNotAllowed(s.message); },
        [this](const SmsAllowedState &) { Q_EMIT smsAllowed(); },
        [this](const NoBankAccountState &) { Q_EMIT noBankAccount(); },
        [this](const UseBankState &s) { Q_EMIT useBankChosen(s.useBank); });
}

void TransactionsController::storeLoaded(const Result<BookTransactionList> &result)
{
    // A failed load changes neither the store's entries nor the model's, so the page keeps the
    // ones it had.
    if (!result) {
        Q_EMIT failed(result.error());
        return;
    }
    m_signedInUser->appendTransactions(*result);
    if (m_model)
        m_model->setEntries(*result);
}

void TransactionsController::showList(const EntryResult &entries)
{
    // A sorted or searched result goes to show() and not to setEntries(), which is kept for loaded
    // lists. The model's whole list must remain for showWholeList() to bring it back on the next
    // state of another kind.
    if (m_model)
        m_model->show(entries);
}

void TransactionsController::applyEdited(const BookTransaction &edited)
{
    // The store undoes the entry it holds and applies the edited one; an
    // entry it never held has nothing to undo and is left to the next load.
    const auto user = m_signedInUser->user();
    if (!user || !user->activeBook)
        return;
    const auto &held = user->activeBook->transactions;
    const auto old = std::ranges::find_if(held, [&edited](const auto &e) { return e && e->id == edited.id; });
    // Hands over a copy of the held entry, because `old` points into the very store this call is
    // about to change.
    if (old != held.cend())
        m_signedInUser->applyTransactionEdited(BookTransaction(**old), edited);
}

QCoro::Task<> TransactionsController::onUseBankToggle(UseBankToggleEvent event)
{
    // The accounts are tested before the choice itself, so with none even switching off is
    // answered by NoBankAccountState. With accounts, a choice that is not set counts as off.
    if (event.bankAccounts.isEmpty())
        emitState(NoBankAccountState {});
    else
        emitState(UseBankState { event.useBank.value_or(false) });
    co_return;
}

QCoro::Task<> TransactionsController::onSortFilter(SortFilterTransactionsEvent event)
{
    // This filter and the state below are filled by position, and the compiler would not notice
    // two swapped flags. The order is receipts, payments, sales, purchases: false, false, true,
    // true keeps just the entries with lines.
    const EntryKindFilter filter { event.showReceipts, event.showPayments, event.showSales,
        event.showPurchases };
    emitState(TransactionsSortedState {
        sortFilterTransactions(event.transactions, event.sortType, filter),
        event.showReceipts,
        event.showPayments,
        event.showSales,
        event.showPurchases,
        sortLabelOf(event.sortType),
        event.sortType,
    });
    co_return;
}

QCoro::Task<> TransactionsController::onLoadBanks(LoadBanksEvent)
{
    // Not a coroutine itself: it returns the task callRepository() makes. The template argument
    // names the state that carries the result to present().
    return callRepository<BanksLoadedState>(m_banks, &BankRepository::fetchBanks);
}

QCoro::Task<> TransactionsController::onShare(ShareTransactionEvent event)
{
    emitState(TransactionsBusyState {});
    // Refers into `event`, which the coroutine's frame owns, so it stays valid across the wait for
    // the PDF.
    const BookTransaction &entry = event.transaction;
    // The flag alone decides. An entry flagged as having commodities gets an invoice file even
    // when its list of lines is empty.
    if (!entry.haveCommodity) {
        emitState(TransactionShareReadyState { std::nullopt, transactionReceiptText(entry, event.party) });
        co_return;
    }

    // The path depends on the entry's id alone, so an edited entry gets the same file name as
    // before. That is why a file found there is shared only after its content key has been
    // compared.
    const std::optional<QString> path = invoicePdfPath(entry.id);
    if (!path) {
        qWarning() << "shareTransaction: no documents directory for the invoice of" << entry.id;
        emitState(TransactionShareFailedState { ApiTexts::unknownError });
        co_return;
    }
    InvoicePdfRequest request;
    request.party = event.party;
    request.dateText = entry.date ? formatJalaliDate(*entry.date) : QString();
    request.fileId = entry.id;
    request.type = entry.ioType;
    for (const WarehouseIO &line : entry.commodities)
        request.lines.append(warehouseIOToInvoiceLine(line, event.commodities));
    // Worked out once the request is complete and before it is moved into the build. A field set
    // after this line would not count in the comparison, and an outdated file could pass as
    // current.
    QByteArray contentKey = InvoiceDocumentCache::contentKey(request);
    // A pointer of the coroutine's own keeps the cache alive until the build is over, whatever
    // becomes of the controller meanwhile.
    auto documents = m_invoiceDocuments;
    // A file already built from the same content is shared at once, without building it again.
    // With no cache registered, each share builds the file anew.
    if (documents && documents->isCurrent(*path, contentKey)) {
        emitState(TransactionShareReadyState { *path, std::nullopt });
        co_return;
    }

    const auto built = co_await awaitCall(&buildInvoicePdf, std::move(request));
    // The answer has two layers: the outer one tells whether there is an answer at all, the inner
    // one holds the built file's path or the error message.
    if (!built)
        co_return;
    if (!*built) {
        emitState(TransactionShareFailedState { built->error() });
        co_return;
    }
    // Recorded only after a build that succeeded, under the path the builder returned; a failed
    // build records no key.
    if (documents)
        documents->remember(**built, std::move(contentKey));
    emitState(TransactionShareReadyState { **built, std::nullopt });
}

QCoro::Task<> TransactionsController::onCheckNotificationSms(CheckNotificationSmsEvent event)
{
    // The credit is tested first: with a credit of 0 and no phone number, the message is the one
    // about credit. A number made of blanks counts as missing.
    if (m_signedInUser->smsCredit() <= 0)
        emitState(SmsNotAllowedState { TransactionsTexts::smsCreditTooLow });
    else if (event.phoneNumber.trimmed().isEmpty())
        emitState(SmsNotAllowedState { TransactionsTexts::partyPhoneMissing });
    else
        emitState(SmsAllowedState {});
    co_return;
}

QCoro::Task<> TransactionsController::onCreate(CreateTransactionEvent event)
{
    auto input = entryInput(event);
    // A refused amount ends here, before the busy state and before the service is called.
    if (!input) {
        refuseInput(input.error(), event.outcome);
        co_return;
    }
    // The SMS choice and the transfer type are set for a new entry only; onEdit() sends neither.
    input->sendNotificationSms = event.sendNotificationSms;
    input->transferType = event.transferType;
    input->amountInRial = event.amountInRial;
    // The repository's answer is the entry alone, so the SMS choice waits in the state until
    // present() hands both to the store. A choice that is not set counts as no SMS.
    const TransactionCreatedState created { {}, event.sendNotificationSms.value_or(false) };
    co_await changeEntry(
        created, std::move(event.outcome), &BookTransactionRepository::createTransaction, std::move(*input));
}

QCoro::Task<> TransactionsController::onEdit(EditTransactionEvent event)
{
    // entryInput() copies from the event, so the event's own fields can still be read further
    // down.
    auto input = entryInput(event);
    if (!input) {
        refuseInput(input.error(), event.outcome);
        co_return;
    }
    input->amountInRial = event.amountInRial;
    // A new picture wins over a removal: with `removeImage` true and an image file chosen, false
    // is sent along with the file. The service is thus never asked to remove and replace at once.
    input->removeImage = event.removeImage && !event.imageFile;
    co_await changeEntry(TransactionEditedState {}, std::move(event.outcome),
        &BookTransactionRepository::editTransaction, std::move(event.transactionId), std::move(*input));
}

void TransactionsController::refuseInput(const QString &message, const EntryOutcome &outcome)
{
    // Keeps the order of changeEntry(), the state first and the form's outcome after it. The page
    // hears inputRefused() here and not failed(), since no call was made.
    emitState(TransactionInputErrorState { message });
    if (outcome)
        outcome(std::unexpected(message));
}

QCoro::Task<> TransactionsController::onDelete(DeleteTransactionEvent event)
{
    // `event` ends when this function returns, as it is no coroutine, so the id is moved into the
    // call. `m_database` may be null, and then only the entry is deleted.
    return callRepository<TransactionDeletedState>(
        m_transactions, &deleteWithSmsLink, std::move(event.transactionId), m_database);
}

QCoro::Task<> TransactionsController::onReloadBookTransactions(ReloadBookTransactionsEvent)
{
    return callRepository<BookTransactionsReloadedState>(
        m_transactions, &BookTransactionRepository::fetchBookTransactions);
}

QCoro::Task<> TransactionsController::onLoadAmountsList(LoadAmountsListEvent event)
{
    emitState(TransactionsBusyState {});
    // A missing list and an empty one are treated alike: both lead to the fetch below.
    AccountPartyList parties = event.parties.value_or(AccountPartyList {});
    if (parties.isEmpty()) {
        // The party repository is needed only on this path, so a controller without one can still
        // load the list when the event brings the parties.
        if (!m_parties) {
            qWarning() << "loadAmountsList: no account-party repository is registered";
            emitState(AmountsListLoadFailedState { ApiTexts::unknownError });
            co_return;
        }
        auto fetched = co_await awaitCall(m_parties, &AccountPartyRepository::fetchBookParties);
        if (!fetched)
            co_return;
        // A failed party fetch ends the load before the entries are asked for, and the store keeps
        // the parties it had.
        if (!*fetched) {
            emitState(AmountsListLoadFailedState { fetched->error() });
            co_return;
        }
        parties = std::move(**fetched);
    }
    // Asked for only once the parties are at hand, so the two calls run one after the other under
    // a single busy state.
    auto entries = co_await awaitCall(m_transactions, &BookTransactionRepository::fetchBookTransactions);
    if (!entries)
        co_return;
    if (!*entries) {
        emitState(AmountsListLoadFailedState { entries->error() });
        co_return;
    }
    // Both lists go out in one state, so present() never gets new entries without the parties that
    // belong to them. A failure of either call has already ended the load.
    emitState(AmountsListLoadedState { std::move(**entries), std::move(parties) });
}

QCoro::Task<> TransactionsController::onLoadPartyTransactions(LoadPartyTransactionsEvent event)
{
    return callRepository<PartyTransactionsLoadedState>(
        m_transactions, &BookTransactionRepository::fetchPartyTransactions, std::move(event.partyId));
}

QCoro::Task<> TransactionsController::onSearch(SearchTransactionsEvent event)
{
    emitState(TransactionsSearchedState { searchTransactions(event.transactions, event.query) });
    co_return;
}

QCoro::Task<> TransactionsController::onSearchAmountsList(SearchAmountsListEvent event)
{
    // A blank query is answered with the plain search state, which shows the whole list and turns
    // `amountsSearched` off. The query is trimmed for this test only; the search gets it as typed.
    // The leading `::` below is needed because the member function of the same name would
    // otherwise hide the free one.
    if (event.query.trimmed().isEmpty())
        emitState(TransactionsSearchedState { EntryResult::whole(std::move(event.transactions)) });
    else
        emitState(
            AmountsSearchedState { ::searchAmountsList(event.transactions, event.query, event.parties) });
    co_return;
}
