#pragma once

#include "core/controller/Controller.h"
#include "core/records/AccountParty.h"
#include "ledger/parties/PartiesEvents.h"
#include "ledger/parties/PartiesStates.h"
#include "ledger/parties/PartyListModel.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class AccountPartyRepository;
class BookTransactionRepository;
class Clock;
class PreferencesStore;
class SignedInUser;
class UserDataController;

namespace PartiesTexts {
inline const QString nameMissing = QStringLiteral("نام طرف حساب را وارد کنید");
inline const QString noParties = QStringLiteral("هنوز هیچ طرف حسابی ثبت نشده");
inline const QString loadFailed = QStringLiteral("خطایی در دریافت لیست طرف\u200cحساب ها بوجوده آمده است.");
inline const QString nothingFound = QStringLiteral("موردی یافت نشد");
} // namespace PartiesTexts

// The controller of one parties page. Its handlers keep no data: lists come
// in the events and go back in the states. Its face is the page's own
// state: the list the page shows (`parties`, a view over the store's list of
// the active book's parties), what the list area says instead, the status
// card's figures and the last sort. It follows the signed-in user: the
// page's party list is the active book's own list, and the face forwards
// loaded parties and entries to the store and answers the store's changes
// as the page must.
class PartiesController : public ControllerBase,
                          public Controller<PartiesController, PartiesEvent, PartiesState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PartyListModel *parties READ parties CONSTANT)
    // Shown in place of the list when not empty.
    Q_PROPERTY(QString listMessage READ listMessage NOTIFY listChanged)
    // The searching picture above the message (a filter kept nobody).
    Q_PROPERTY(bool listPicture READ listPicture NOTIFY listChanged)
    // `sortApplied` while the latest state is the sorted list; the rest are
    // the last sort and flags, which preselect the sort sheet.
    Q_PROPERTY(bool sortApplied READ isSortApplied NOTIFY sortChanged)
    Q_PROPERTY(Enums::ListSortType sortType READ sortType NOTIFY sortChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
    Q_PROPERTY(bool showSettled READ showSettled NOTIFY sortChanged)
    Q_PROPERTY(bool showCreditors READ showCreditors NOTIFY sortChanged)
    Q_PROPERTY(bool showDebtors READ showDebtors NOTIFY sortChanged)
    // The status card, in Rial (whole numbers; QML reads them as numbers).
    Q_PROPERTY(Enums::DateFilter period READ period NOTIFY summaryChanged)
    Q_PROPERTY(double net READ net NOTIFY summaryChanged)
    Q_PROPERTY(double debtLine READ debtLine NOTIFY summaryChanged)
    Q_PROPERTY(double claimLine READ claimLine NOTIFY summaryChanged)
    Q_PROPERTY(Enums::BookStatus summaryStatus READ summaryStatus NOTIFY summaryChanged)
    Q_PROPERTY(bool separateSums READ separateSums NOTIFY separateSumsChanged)

public:
    explicit PartiesController(QObject *parent = nullptr);
    PartiesController(std::shared_ptr<AccountPartyRepository> parties,
        std::shared_ptr<BookTransactionRepository> transactions,
        std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<SignedInUser> signedInUser,
        std::shared_ptr<UserDataController> store, std::shared_ptr<Clock> clock, QObject *parent = nullptr);
    ~PartiesController() override;

    [[nodiscard]] PartyListModel *parties() const { return m_list; }
    [[nodiscard]] QString listMessage() const { return m_listMessage; }
    [[nodiscard]] bool listPicture() const { return m_listPicture; }
    [[nodiscard]] bool isSortApplied() const { return m_sortApplied; }
    [[nodiscard]] ListSortType sortType() const { return m_sort.sortType; }
    [[nodiscard]] QString sortLabel() const { return m_sort.label; }
    [[nodiscard]] bool showSettled() const { return m_sort.showSettled; }
    [[nodiscard]] bool showCreditors() const { return m_sort.showCreditors; }
    [[nodiscard]] bool showDebtors() const { return m_sort.showDebtors; }
    [[nodiscard]] DateFilter period() const { return m_summary.period; }
    [[nodiscard]] qint64 net() const { return m_summary.net; }
    [[nodiscard]] qint64 debtLine() const { return m_summary.incomeSum; }
    [[nodiscard]] qint64 claimLine() const { return m_summary.outcomeSum; }
    [[nodiscard]] BookStatus summaryStatus() const { return m_summary.status; }
    [[nodiscard]] bool separateSums() const { return m_separateSums; }

    // The page is built: the card shows the active book's sums, an empty
    // party list is loaded, and the new-party sheet is asked for when the
    // page was made for a new book.
    Q_INVOKABLE void start(bool openNewPartySheet);
    Q_INVOKABLE void loadParties();
    Q_INVOKABLE void sortFilter(
        Enums::ListSortType sortType, bool showSettled, bool showCreditors, bool showDebtors);
    Q_INVOKABLE void search(const QString &query);
    Q_INVOKABLE void requestNewParty();
    Q_INVOKABLE void createParty(const QString &name, const QString &phone);
    Q_INVOKABLE void toggleSeparateSums(bool separate);
    Q_INVOKABLE void summarizePeriod(Enums::DateFilter period);
    // A party of the list shown, by id (a default party when none has it).
    Q_INVOKABLE AccountParty partyOf(const QString &id) const;

    // The list the page searches and sorts: a copy of the active book's
    // parties, latest update first (none without an active book).
    [[nodiscard]] AccountPartyList pageParties() const;

Q_SIGNALS:
    void listChanged();
    void sortChanged();
    void summaryChanged();
    void separateSumsChanged();
    void newPartySheetRequested();
    // The parties coach marks, once for a new user.
    void tutorialRequested();
    // A new party was asked for without an active book.
    void bookRequired();
    void partyCreated(const AccountParty &party);
    // A creation failed or its name was missing: the sheet stays.
    void failed(const QString &message);

private:
    Presented present(const PartiesState &state) override;
    void presentSort(const PartiesSortedState *sorted);
    void presentLoaded(const Result<AccountPartyList> &result);
    void presentSummary(const PeriodSummaryState &summary);
    // Shows `list` (none: the page's list) with the area's message.
    void showList(std::optional<AccountPartyList> list, const QString &emptyMessage, bool picture = false);
    void showMessage(const QString &message);
    // The area's message after the shown rows changed.
    void followRows();
    // The store changed the user: the page's list follows, and some
    // changes ask for a new load or new sums.
    void onStoreApplied();
    void onUserReplaced();
    void setSummaryFromActiveBook(bool resetPeriod);
    void setSummary(PeriodSummaryState summary);
    [[nodiscard]] std::shared_ptr<const Book> activeBook() const;

    QCoro::Task<> onOpenNewPartySheet(OpenNewPartySheetEvent event);
    QCoro::Task<> onLoadParties(LoadPartiesEvent event);
    QCoro::Task<> onSortFilter(SortFilterPartiesEvent event);
    QCoro::Task<> onRequestNewParty(RequestNewPartyEvent event);
    QCoro::Task<> onLoadBookTransactions(LoadBookTransactionsEvent event);
    QCoro::Task<> onSearch(SearchPartiesEvent event);
    QCoro::Task<> onCreateParty(CreatePartyEvent event);
    QCoro::Task<> onToggleSeparateSums(ToggleSeparateSumsEvent event);
    QCoro::Task<> onSummarizePeriod(SummarizePeriodEvent event);

    std::shared_ptr<AccountPartyRepository> m_partyRepository;
    std::shared_ptr<BookTransactionRepository> m_transactions;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<SignedInUser> m_signedInUser;
    std::shared_ptr<UserDataController> m_store;
    std::shared_ptr<Clock> m_clock;

    PartyListModel *m_list;
    QString m_emptyMessage;
    bool m_emptyPicture = false;
    QString m_listMessage;
    bool m_listPicture = false;
    bool m_sortApplied = false;
    PartiesSortedState m_sort;
    PeriodSummaryState m_summary;
    bool m_separateSums = false;
};
