/*
 * Runs the actions of a party's page: each request becomes an event, its handler checks the input
 * or awaits the repository, and the outcome is emitted as a state. present() is where states turn
 * into properties, changes to the signed-in user's store and the notes model, and signals to the
 * page. Handlers therefore touch neither the store nor the notes themselves. Code that resumes
 * after an await must first make sure the controller still exists, as the report handler does with
 * its guard.
 */
#include "ledger/party/PartyDetailController.h"

#include "core/format/PersianFormat.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "goods/documents/PartyReportPdfWriter.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionListModel.h"

#include <QDebug>
#include <algorithm>

namespace {

// A span's length in whole days, cut toward zero (minus 23 hours is 0).
qint64 wholeDays(const QDateTime &from, const QDateTime &to)
{
    // The division of two integers is what cuts toward zero: minus 82,800,000 ms, 23 hours, gives
    // 0, and minus 86,400,000 gives -1.
    constexpr qint64 msPerDay = 86'400'000;
    return from.msecsTo(to) / msPerDay;
}

} // namespace

BookTransactionList entriesInReportPeriod(
    const BookTransactionList &entries, const QDateTime &from, const QDateTime &to)
{
    BookTransactionList passing;
    for (const auto &entry : entries) {
        // An entry without a date can't be placed in a period, so it stays out of the report.
        if (!entry || !entry->date)
            continue;
        // Both ends reach just under a day further because of the cut: an entry 23 hours after
        // `to` or 23 hours before `from` gives 0 and passes, one 24 hours outside gives 1 or -1
        // and is left out.
        if (wholeDays(to, *entry->date) <= 0 && wholeDays(from, *entry->date) >= 0)
            passing.append(entry);
    }
    return passing;
}

// Takes the collaborators from the application's registries and leaves all set-up to the
// constructor below.
PartyDetailController::PartyDetailController(QObject *parent)
    : PartyDetailController(
        locate<AccountPartyRepository>(), buildPartyReportPdf, SignedInUser::registered(), parent)
{
}

// The signed-in user may be null and the report builder empty: both are tested before use. The
// notes model is a child of the controller, which deletes it.
PartyDetailController::PartyDetailController(std::shared_ptr<AccountPartyRepository> parties,
    PartyReportBuilder reportBuilder, std::shared_ptr<SignedInUser> signedInUser, QObject *parent)
    : ControllerBase(parent)
    , m_parties(std::move(parties))
    , m_reportBuilder(std::move(reportBuilder))
    , m_signedInUser(std::move(signedInUser))
    , m_notes(new AccountPartyNoteListModel(this))
{
    on<PartyOpenedEvent>(&PartyDetailController::onPartyOpened);
    on<RefreshPartyEvent>(&PartyDetailController::onRefreshParty);
    on<DeletePartyEvent>(&PartyDetailController::onDeleteParty);
    on<CreateNoteEvent>(&PartyDetailController::onCreateNote);
    on<DeleteNoteEvent>(&PartyDetailController::onDeleteNote);
    on<CallPartyEvent>(&PartyDetailController::onCallParty);
    on<BuildPartyReportEvent>(&PartyDetailController::onBuildPartyReport);
    on<LoadNotesEvent>(&PartyDetailController::onLoadNotes);
    on<MessagePartyEvent>(&PartyDetailController::onMessageParty);
    on<GoodsEntryEvent>(&PartyDetailController::onGoodsEntry);
    on<EditPartyEvent>(&PartyDetailController::onEditParty);
}

PartyDetailController::~PartyDetailController() = default;

// Without the question to ask this does nothing: opening the page loads neither the party nor its
// notes from here.
void PartyDetailController::start(bool askOpeningBalance)
{
    if (askOpeningBalance)
        add(PartyOpenedEvent {});
}

void PartyDetailController::refreshParty(const AccountParty &party)
{
    add(RefreshPartyEvent { party });
}

void PartyDetailController::deleteParty(const QString &partyId)
{
    add(DeletePartyEvent { partyId });
}

void PartyDetailController::callParty(const QString &phone)
{
    add(CallPartyEvent { phone });
}

void PartyDetailController::messageParty(const QString &phone)
{
    add(MessagePartyEvent { phone });
}

void PartyDetailController::buildPartyReport(
    BookTransactionListModel *entries, const AccountParty &party, const QDateTime &from, const QDateTime &to)
{
    // A null model counts as no entries, which the handler answers with the empty range state.
    add(BuildPartyReportEvent { entries ? entries->entries() : BookTransactionList {}, party, from, to });
}

// The goods are looked up here and travel in the event. No user, no signed-in account or no
// warehouse leaves the list empty, which the handler treats just like a warehouse without goods.
void PartyDetailController::goodsEntry(Enums::BookTransActionType type)
{
    QList<std::shared_ptr<Commodity>> commodities;
    if (m_signedInUser) {
        if (const auto user = m_signedInUser->user(); user && user->warehouse)
            commodities = user->warehouse->commodities;
    }
    add(GoodsEntryEvent { std::move(commodities), type });
}

void PartyDetailController::editParty(const QString &partyId, const QString &name, const QString &phone)
{
    add(EditPartyEvent { partyId, name, phone });
}

void PartyDetailController::loadNotes(const QString &partyId)
{
    add(LoadNotesEvent { partyId });
}

void PartyDetailController::createNote(const QString &text, const QDateTime &date, const QString &partyId)
{
    add(CreateNoteEvent { text, date, partyId });
}

void PartyDetailController::deleteNote(const QString &noteId)
{
    add(DeleteNoteEvent { noteId });
}

// Returns false when no opener is registered, otherwise the opener's own answer. A scheme of "tel"
// and a phone of "123" make the address tel:123.
bool PartyDetailController::openPhoneAddress(const QString &scheme, const QString &phone)
{
    const auto opener = platformPlugin<UrlOpener>();
    if (!opener) {
        qWarning() << "openPhoneAddress: no URL opener is registered";
        return false;
    }
    // The number is the path of the address, so nothing in it can add a
    // query or a fragment.
    QUrl address;
    address.setScheme(scheme);
    address.setPath(phone);
    return (*opener)->openUrl(address);
}

// Properties first, the store next, signals last: the page may send its
// next event from a signal handler.
Presented PartyDetailController::present(const PartyDetailState &state)
{
    // Any other state clears the flag, so the result of creating or deleting a note ends the busy
    // time without a step of its own.
    assign(m_noteBusy, std::holds_alternative<NoteBusyState>(state), &PartyDetailController::noteBusyChanged);
    return visitState(
        state, [](const PartyDetailInitialState &) {}, [](const PartyBusyState &) {},
        [](const NoteBusyState &) {}, [this](const AskOpeningBalanceState &) { Q_EMIT askOpeningBalance(); },
        [this](const PartyRefreshedState &s) { Q_EMIT partyRefreshed(s.party); },
        [this](const PartyDeletedState &s) {
            // Also a party a reload found gone: it leaves the store either way.
            if (s.result && m_signedInUser)
                m_signedInUser->applyPartyDeleted(*s.result);
            emitOutcome(s.result, &PartyDetailController::partyDeleted, &PartyDetailController::failed);
        },
        [this](const PartyEditedState &s) {
            if (s.result && m_signedInUser)
                m_signedInUser->applyPartyEdited(*s.result);
            emitOutcome(s.result, &PartyDetailController::partyEdited, &PartyDetailController::failed);
        },
        [this](const PartyInputErrorState &s) { Q_EMIT inputRefused(s.message); },
        [this](const LaunchCallState &) { Q_EMIT launchCall(); },
        [this](const LaunchSmsState &) { Q_EMIT launchSms(); },
        [this](const NoPartyPhoneState &) { Q_EMIT noPartyPhone(); },
        [this](const PartyReportReadyState &s) { Q_EMIT reportReady(s.file); },
        [this](const PartyReportFailedState &s) { Q_EMIT failed(s.message); },
        [this](const EmptyReportRangeState &) { Q_EMIT emptyReportRange(); },
        [this](const OpenInvoiceEntryState &s) { Q_EMIT openInvoiceEntry(s.type); },
        [this](const NoGoodsState &s) { Q_EMIT noGoods(s.type); },
        [this](const NotesLoadedState &s) {
            // A failed load keeps the notes already shown and reports a fixed text, not the error
            // of the reply.
            if (s.result)
                m_notes->setNotes(*s.result);
            showHasNotes();
            if (!s.result)
                Q_EMIT failed(PartyDetailTexts::notesLoadFailed);
        },
        [this](const NoteCreatedState &s) {
            // Goes to the front without a sort, whatever date the note was given.
            if (s.result)
                m_notes->prepend(*s.result);
            showHasNotes();
            emitOutcome(s.result, &PartyDetailController::noteCreated, &PartyDetailController::failed);
        },
        [this](const NoteDeletedState &s) {
            // The id comes from the result, so a failed deletion leaves the note in the list.
            if (s.result)
                m_notes->remove(s.result->id);
            showHasNotes();
            emitOutcome(s.result, &PartyDetailController::noteDeleted, &PartyDetailController::failed);
        },
        [this](const NoteInputErrorState &s) { Q_EMIT noteInputRefused(s.message); });
}

// Derived from the model's row count, so it has to be called after the notes change and before the
// signals that tell the page of it.
void PartyDetailController::showHasNotes()
{
    assign(m_hasNotes, m_notes->rowCount() > 0, &PartyDetailController::hasNotesChanged);
}

QCoro::Task<> PartyDetailController::onPartyOpened(PartyOpenedEvent)
{
    emitState(AskOpeningBalanceState {});
    co_return;
}

QCoro::Task<> PartyDetailController::onRefreshParty(RefreshPartyEvent event)
{
    // There is no fetch for a single party here: the book's whole list is read and the party is
    // picked out by id.
    const auto reply = co_await awaitCall(m_parties, &AccountPartyRepository::fetchBookParties);
    // A failed refresh keeps the party the page shows.
    if (!reply || !*reply)
        co_return;
    const auto &fetched = **reply;
    // Null entries are passed over before their id is read.
    const auto found = std::ranges::find_if(
        fetched, [&event](const auto &party) { return party && party->id == event.party.id; });
    // A party missing from a successful reply was removed elsewhere. It is reported with the
    // page's own copy through the state a deletion uses, so present() drops it from the store too.
    if (found != fetched.cend())
        emitState(PartyRefreshedState { **found });
    else
        emitState(PartyDeletedState { event.party });
}

QCoro::Task<> PartyDetailController::onDeleteParty(DeletePartyEvent event)
{
    return callRepository<PartyDeletedState>(m_parties, &AccountPartyRepository::deleteParty, event.partyId);
}

QCoro::Task<> PartyDetailController::onCreateNote(CreateNoteEvent event)
{
    // The trimmed text is both what is tested and what is sent. Blank text is refused before any
    // request is made.
    const QString text = event.text.trimmed();
    if (text.isEmpty()) {
        emitState(NoteInputErrorState { PartyDetailTexts::noteTextMissing });
        co_return;
    }
    // NoteBusyState is the busy state of this call, which present() shows as the note busy flag.
    co_await callRepository<NoteCreatedState, NoteBusyState>(
        m_parties, &AccountPartyRepository::createNote, event.partyId, WireDate::write(event.date), text);
}

QCoro::Task<> PartyDetailController::onDeleteNote(DeleteNoteEvent event)
{
    return callRepository<NoteDeletedState, NoteBusyState>(
        m_parties, &AccountPartyRepository::deleteNote, event.noteId);
}

QCoro::Task<> PartyDetailController::onCallParty(CallPartyEvent event)
{
    // The states carry no number: this decides only whether there is one to call, and the page
    // supplies it again when it opens the address.
    if (event.phone.isEmpty())
        emitState(NoPartyPhoneState {});
    else
        emitState(LaunchCallState {});
    co_return;
}

QCoro::Task<> PartyDetailController::onBuildPartyReport(BuildPartyReportEvent event)
{
    // Comes before the filter, and each way out below emits a state that ends it, except when the
    // controller is gone.
    emitState(PartyBusyState {});
    BookTransactionList passing = entriesInReportPeriod(event.entries, event.from, event.to);
    if (passing.isEmpty()) {
        emitState(EmptyReportRangeState {});
        co_return;
    }
    if (!m_reportBuilder) {
        qWarning() << "buildPartyReport: no statement builder is available";
        emitState(PartyReportFailedState { ApiTexts::unknownError });
        co_return;
    }
    // Taken before the await, because the page can close and destroy the controller while the
    // report is being built.
    const auto guard = alive();
    // A copy in the coroutine's frame: the member goes with the controller, but the function being
    // awaited must live until it finishes.
    auto builder = m_reportBuilder;
    const Result<QString> file = co_await builder(event.party.name, std::move(passing));
    // Must stay ahead of emitState, which would otherwise run on a destroyed object.
    if (!guard)
        co_return;
    if (file)
        emitState(PartyReportReadyState { *file });
    else
        emitState(PartyReportFailedState { file.error() });
}

QCoro::Task<> PartyDetailController::onLoadNotes(LoadNotesEvent event)
{
    // NoBusyState lets the notes load without showing the page or its notes as busy.
    return callRepository<NotesLoadedState, NoBusyState>(
        m_parties, &AccountPartyRepository::fetchNotes, event.partyId);
}

QCoro::Task<> PartyDetailController::onMessageParty(MessagePartyEvent event)
{
    if (event.phone.isEmpty())
        emitState(NoPartyPhoneState {});
    else
        emitState(LaunchSmsState {});
    co_return;
}

QCoro::Task<> PartyDetailController::onGoodsEntry(GoodsEntryEvent event)
{
    // The type goes along in both states, so the page knows which kind of entry was asked for.
    if (event.commodities.isEmpty())
        emitState(NoGoodsState { event.type });
    else
        emitState(OpenInvoiceEntryState { event.type });
    co_return;
}

QCoro::Task<> PartyDetailController::onEditParty(EditPartyEvent event)
{
    if (event.name.trimmed().isEmpty()) {
        emitState(PartyInputErrorState { PartyDetailTexts::nameMissing });
        co_return;
    }
    // The phone is optional: a blank one passes. Otherwise 10 characters are refused and 11 are
    // accepted.
    if (!event.phone.trimmed().isEmpty() && event.phone.size() < 11) {
        emitState(PartyInputErrorState { PartyDetailTexts::phoneInvalid });
        co_return;
    }
    // Persian digits are sent as ASCII ones, the form in which searchParties looks for a phone
    // number. The name goes out as typed, since trimming served only the test above.
    co_await callRepository<PartyEditedState>(m_parties, &AccountPartyRepository::editParty, event.partyId,
        event.name, toEnglishDigits(event.phone));
}
