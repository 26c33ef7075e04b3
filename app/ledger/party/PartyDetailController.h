#pragma once

#include "core/controller/Controller.h"
#include "ledger/party/AccountPartyNoteListModel.h"
#include "ledger/party/PartyDetailEvents.h"
#include "ledger/party/PartyDetailStates.h"
#include "ledger/transactions/BookTransactionListModel.h"

#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class AccountPartyRepository;
class SignedInUser;

namespace PartyDetailTexts {
inline const QString nameMissing = QStringLiteral("نام طرف حساب را وارد کنید");
inline const QString phoneInvalid = QStringLiteral("یک شماره همراه معتبر وارد کنید");
inline const QString noteTextMissing = QStringLiteral("متن یادداشت را وارد کنید");
inline const QString notesLoadFailed = QStringLiteral("خطا در دریافت لیست یادداشت ها");
} // namespace PartyDetailTexts

// Writes a party's statement PDF from its name and the entries of the
// chosen period; the written file or a message.
using PartyReportBuilder = std::function<QCoro::Task<Result<QString>>(QString, BookTransactionList)>;

// The controller of one opened party page: the opening-balance question,
// the party read again after a reload, its edit and delete, the checks
// before a call, an SMS or a goods entry, the statement's period, and the
// party's notes. A party edited or deleted goes to the store here, once.
// The notes the page lists are kept here (`notes`), following the note
// states.
class PartyDetailController : public ControllerBase,
                              public Controller<PartyDetailController, PartyDetailEvent, PartyDetailState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountPartyNoteListModel *notes READ notes CONSTANT)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY hasNotesChanged)
    // True while a note is being created or deleted (the note sheets' own
    // spinner); `busy` covers the party's own calls.
    Q_PROPERTY(bool noteBusy READ isNoteBusy NOTIFY noteBusyChanged)

public:
    // The repository from the registry, the statement written by the
    // documents feature.
    explicit PartyDetailController(QObject *parent = nullptr);
    PartyDetailController(std::shared_ptr<AccountPartyRepository> parties, PartyReportBuilder reportBuilder,
        std::shared_ptr<SignedInUser> signedInUser, QObject *parent = nullptr);
    ~PartyDetailController() override;

    [[nodiscard]] AccountPartyNoteListModel *notes() const { return m_notes; }
    [[nodiscard]] bool hasNotes() const { return m_hasNotes; }
    [[nodiscard]] bool isNoteBusy() const { return m_noteBusy; }

    // The page's first event: asks for the opening balance of a party just
    // created.
    Q_INVOKABLE void start(bool askOpeningBalance);
    Q_INVOKABLE void refreshParty(const AccountParty &party);
    Q_INVOKABLE void deleteParty(const QString &partyId);
    Q_INVOKABLE void callParty(const QString &phone);
    Q_INVOKABLE void messageParty(const QString &phone);
    // The statement over the page's full list of entries.
    Q_INVOKABLE void buildPartyReport(BookTransactionListModel *entries, const AccountParty &party,
        const QDateTime &from, const QDateTime &to);
    // Checks the signed-in user's warehouse before an invoice.
    Q_INVOKABLE void goodsEntry(Enums::BookTransActionType type);
    Q_INVOKABLE void editParty(const QString &partyId, const QString &name, const QString &phone);
    Q_INVOKABLE void loadNotes(const QString &partyId);
    Q_INVOKABLE void createNote(const QString &text, const QDateTime &date, const QString &partyId);
    Q_INVOKABLE void deleteNote(const QString &noteId);

    // Opens "tel:" or "sms:" with the party's number through the platform's
    // default handler; false when nothing could open it.
    Q_INVOKABLE static bool openPhoneAddress(const QString &scheme, const QString &phone);

Q_SIGNALS:
    void hasNotesChanged();
    void noteBusyChanged();
    void askOpeningBalance();
    void partyRefreshed(const AccountParty &party);
    // The party is gone (deleted here, or missing after a reload).
    void partyDeleted(const AccountParty &party);
    void partyEdited(const AccountParty &party);
    // A call failed: the page shows the message and stays.
    void failed(const QString &message);
    // The edit form was refused before any call.
    void inputRefused(const QString &message);
    void launchCall();
    void launchSms();
    void noPartyPhone();
    void reportReady(const QString &file);
    void emptyReportRange();
    void openInvoiceEntry(Enums::BookTransActionType type);
    void noGoods(Enums::BookTransActionType type);
    void noteCreated(const AccountPartyNote &note);
    void noteDeleted(const AccountPartyNote &note);
    void noteInputRefused(const QString &message);

private:
    Presented present(const PartyDetailState &state) override;
    void showHasNotes();

    QCoro::Task<> onPartyOpened(PartyOpenedEvent event);
    QCoro::Task<> onRefreshParty(RefreshPartyEvent event);
    QCoro::Task<> onDeleteParty(DeletePartyEvent event);
    QCoro::Task<> onCreateNote(CreateNoteEvent event);
    QCoro::Task<> onDeleteNote(DeleteNoteEvent event);
    QCoro::Task<> onCallParty(CallPartyEvent event);
    QCoro::Task<> onBuildPartyReport(BuildPartyReportEvent event);
    QCoro::Task<> onLoadNotes(LoadNotesEvent event);
    QCoro::Task<> onMessageParty(MessagePartyEvent event);
    QCoro::Task<> onGoodsEntry(GoodsEntryEvent event);
    QCoro::Task<> onEditParty(EditPartyEvent event);

    std::shared_ptr<AccountPartyRepository> m_parties;
    PartyReportBuilder m_reportBuilder;
    std::shared_ptr<SignedInUser> m_signedInUser;
    AccountPartyNoteListModel *m_notes;
    bool m_hasNotes = false;
    bool m_noteBusy = false;
};

// The entries of `entries` (in their order) that lie in the period from
// `from` to `to`, counted in whole days cut toward zero: an entry less than a
// day outside still passes. Entries without a date have no place in it.
BookTransactionList entriesInReportPeriod(
    const BookTransactionList &entries, const QDateTime &from, const QDateTime &to);
