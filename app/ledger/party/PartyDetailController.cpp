#include "ledger/party/PartyDetailController.h"

#include "core/format/PersianFormat.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionListModel.h"

#include <QDebug>
#include <algorithm>

namespace {

// A span's length in whole days, cut toward zero (minus 23 hours is 0).
qint64 wholeDays(const QDateTime &from, const QDateTime &to)
{
    constexpr qint64 msPerDay = 86'400'000;
    return from.msecsTo(to) / msPerDay;
}

} // namespace

BookTransactionList entriesInReportPeriod(
    const BookTransactionList &entries, const QDateTime &from, const QDateTime &to)
{
    BookTransactionList passing;
    for (const auto &entry : entries) {
        if (!entry || !entry->date)
            continue;
        if (wholeDays(to, *entry->date) <= 0 && wholeDays(from, *entry->date) >= 0)
            passing.append(entry);
    }
    return passing;
}

PartyDetailController::PartyDetailController(QObject *parent)
    : PartyDetailController(locate<AccountPartyRepository>(), {}, SignedInUser::registered(), parent)
{
}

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
    add(BuildPartyReportEvent { entries ? entries->entries() : BookTransactionList {}, party, from, to });
}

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

// Properties first, signals last: the page may send its next event from a
// signal handler.
void PartyDetailController::present(const PartyDetailState &state)
{
    setBusy(std::holds_alternative<PartyBusyState>(state));
    assign(m_noteBusy, std::holds_alternative<NoteBusyState>(state), &PartyDetailController::noteBusyChanged);

    std::optional<AccountPartyNote> created;
    std::optional<AccountPartyNote> deleted;
    if (const auto *loaded = std::get_if<NotesLoadedState>(&state); loaded && loaded->result)
        m_notes->setNotes(*loaded->result);
    else if (const auto *note = std::get_if<NoteCreatedState>(&state); note && note->result)
        m_notes->prepend(*(created = *note->result));
    else if (const auto *gone = std::get_if<NoteDeletedState>(&state); gone && gone->result)
        m_notes->remove((deleted = *gone->result)->id);
    assign(m_hasNotes, m_notes->rowCount() > 0, &PartyDetailController::hasNotesChanged);

    if (std::holds_alternative<AskOpeningBalanceState>(state)) {
        Q_EMIT askOpeningBalance();
    } else if (const auto *refreshed = std::get_if<PartyRefreshedState>(&state)) {
        Q_EMIT partyRefreshed(refreshed->party);
    } else if (const auto *partyGone = std::get_if<PartyDeletedState>(&state)) {
        emitOutcome(partyGone->result, &PartyDetailController::partyDeleted, &PartyDetailController::failed);
    } else if (const auto *edited = std::get_if<PartyEditedState>(&state)) {
        emitOutcome(edited->result, &PartyDetailController::partyEdited, &PartyDetailController::failed);
    } else if (const auto *refused = std::get_if<PartyInputErrorState>(&state)) {
        Q_EMIT inputRefused(refused->message);
    } else if (std::holds_alternative<LaunchCallState>(state)) {
        Q_EMIT launchCall();
    } else if (std::holds_alternative<LaunchSmsState>(state)) {
        Q_EMIT launchSms();
    } else if (std::holds_alternative<NoPartyPhoneState>(state)) {
        Q_EMIT noPartyPhone();
    } else if (const auto *ready = std::get_if<PartyReportReadyState>(&state)) {
        Q_EMIT reportReady(ready->file);
    } else if (const auto *reportFailed = std::get_if<PartyReportFailedState>(&state)) {
        Q_EMIT failed(reportFailed->message);
    } else if (std::holds_alternative<EmptyReportRangeState>(state)) {
        Q_EMIT emptyReportRange();
    } else if (const auto *invoice = std::get_if<OpenInvoiceEntryState>(&state)) {
        Q_EMIT openInvoiceEntry(invoice->type);
    } else if (const auto *noGoodsState = std::get_if<NoGoodsState>(&state)) {
        Q_EMIT noGoods(noGoodsState->type);
    } else if (const auto *loadedNotes = std::get_if<NotesLoadedState>(&state);
               loadedNotes && !loadedNotes->result) {
        Q_EMIT failed(PartyDetailTexts::notesLoadFailed);
    } else if (const auto *noteMade = std::get_if<NoteCreatedState>(&state)) {
        if (created)
            Q_EMIT noteCreated(*created);
        else
            Q_EMIT failed(noteMade->result.error());
    } else if (const auto *noteGone = std::get_if<NoteDeletedState>(&state)) {
        if (deleted)
            Q_EMIT noteDeleted(*deleted);
        else
            Q_EMIT failed(noteGone->result.error());
    } else if (const auto *noteRefused = std::get_if<NoteInputErrorState>(&state)) {
        Q_EMIT noteInputRefused(noteRefused->message);
    }
}

QCoro::Task<> PartyDetailController::onPartyOpened(PartyOpenedEvent)
{
    emitState(AskOpeningBalanceState {});
    co_return;
}

QCoro::Task<> PartyDetailController::onRefreshParty(RefreshPartyEvent event)
{
    const auto guard = alive();
    auto parties = m_parties;
    const auto fetched = co_await parties->fetchBookParties();
    // A failed refresh keeps the party the page shows.
    if (!guard || !fetched)
        co_return;
    const auto found = std::ranges::find_if(
        *fetched, [&event](const auto &party) { return party && party->id == event.party.id; });
    if (found != fetched->cend())
        emitState(PartyRefreshedState { **found });
    else
        emitState(PartyDeletedState { event.party });
}

QCoro::Task<> PartyDetailController::onDeleteParty(DeletePartyEvent event)
{
    emitState(PartyBusyState {});
    const auto guard = alive();
    auto parties = m_parties;
    auto result = co_await parties->deleteParty(std::move(event.partyId));
    if (guard)
        emitState(PartyDeletedState { std::move(result) });
}

QCoro::Task<> PartyDetailController::onCreateNote(CreateNoteEvent event)
{
    const QString text = event.text.trimmed();
    if (text.isEmpty()) {
        emitState(NoteInputErrorState { PartyDetailTexts::noteTextMissing });
        co_return;
    }
    emitState(NoteBusyState {});
    const auto guard = alive();
    auto parties = m_parties;
    auto result = co_await parties->createNote(std::move(event.partyId), WireDate::write(event.date), text);
    if (guard)
        emitState(NoteCreatedState { std::move(result) });
}

QCoro::Task<> PartyDetailController::onDeleteNote(DeleteNoteEvent event)
{
    emitState(NoteBusyState {});
    const auto guard = alive();
    auto parties = m_parties;
    auto result = co_await parties->deleteNote(std::move(event.noteId));
    if (guard)
        emitState(NoteDeletedState { std::move(result) });
}

QCoro::Task<> PartyDetailController::onCallParty(CallPartyEvent event)
{
    if (event.phone.isEmpty())
        emitState(NoPartyPhoneState {});
    else
        emitState(LaunchCallState {});
    co_return;
}

QCoro::Task<> PartyDetailController::onBuildPartyReport(BuildPartyReportEvent event)
{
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
    const auto guard = alive();
    auto builder = m_reportBuilder;
    const Result<QString> file = co_await builder(event.party.name, std::move(passing));
    if (!guard)
        co_return;
    if (file)
        emitState(PartyReportReadyState { *file });
    else
        emitState(PartyReportFailedState { file.error() });
}

QCoro::Task<> PartyDetailController::onLoadNotes(LoadNotesEvent event)
{
    const auto guard = alive();
    auto parties = m_parties;
    auto result = co_await parties->fetchNotes(std::move(event.partyId));
    if (guard)
        emitState(NotesLoadedState { std::move(result) });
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
    if (!event.phone.trimmed().isEmpty() && event.phone.size() < 11) {
        emitState(PartyInputErrorState { PartyDetailTexts::phoneInvalid });
        co_return;
    }
    emitState(PartyBusyState {});
    const auto guard = alive();
    auto parties = m_parties;
    auto result = co_await parties->editParty(
        std::move(event.partyId), std::move(event.name), toEnglishDigits(event.phone));
    if (guard)
        emitState(PartyEditedState { std::move(result) });
}
