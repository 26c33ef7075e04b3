#pragma once

#include "core/controller/Controller.h"
#include "core/store/StoreListModel.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/TransactionsStates.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

class BankRepository;
class BookTransactionRepository;
class AccountPartyRepository;
class InvoiceDocumentCache;
class LocalDatabase;
class SignedInUser;
struct BookTransactionInput;

namespace TransactionsTexts {
inline const QString smsCreditTooLow = QStringLiteral(
    "اعتبار پیامکی شما برای ارسال پیام کافی نیست برای افزایش اعتبار به پشتیبانی برنامه پیام بدهید");
inline const QString partyPhoneMissing = QStringLiteral(
    "شماره همراه طرف حساب وارد نشده، ابتدا از قسمت ویرایش طرف حساب شماره همراه را وارد کنید");
} // namespace TransactionsTexts

// The money-entry controller of a page that lists, records, edits, deletes or
// shares entries; the forms that page opens use the same instance. It keeps
// no data: lists travel in the events and come back in the states. The page
// owns the list (`model`): the invokables take the page's full list from it,
// and loads, sorts, filters and searches come back into it. An accepted
// create, edit or delete goes to the store here, once; the page and its
// forms only move on and show messages. Every handler that emits the busy
// state ends with one result state.
class TransactionsController
    : public EntryRecorder,
      public Controller<TransactionsController, TransactionsEvent, TransactionsState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BookTransactionListModel *model READ model WRITE setModel NOTIFY modelChanged)
    // The last sort and filters, for the page's chips; `sortApplied` while
    // the latest state is the sorted list.
    Q_PROPERTY(bool sortApplied READ isSortApplied NOTIFY sortChanged)
    Q_PROPERTY(Enums::ListSortType sortType READ sortType NOTIFY sortChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
    Q_PROPERTY(bool showReceipts READ showReceipts NOTIFY sortChanged)
    Q_PROPERTY(bool showPayments READ showPayments NOTIFY sortChanged)
    Q_PROPERTY(bool showSales READ showSales NOTIFY sortChanged)
    Q_PROPERTY(bool showPurchases READ showPurchases NOTIFY sortChanged)
    // True while the latest state is the active book's entries freshly
    // reloaded: an empty list then says so in the reload's own words.
    Q_PROPERTY(bool listReloaded READ isListReloaded NOTIFY listReloadedChanged)
    // True while the latest state is the amounts list searched: an empty
    // list then means that nothing matched.
    Q_PROPERTY(bool amountsSearched READ isAmountsSearched NOTIFY amountsSearchedChanged)
    // The bank accounts the last `loadBanks` fetched, with the role names of
    // the store's bank accounts; empty until then and after a failure.
    Q_PROPERTY(StoreListModel *banks READ banks CONSTANT)

public:
    // Takes its repositories, the recorded-SMS collection and the session's
    // invoice documents from the registry.
    explicit TransactionsController(QObject *parent = nullptr);
    TransactionsController(std::shared_ptr<BankRepository> banks,
        std::shared_ptr<BookTransactionRepository> transactions,
        std::shared_ptr<AccountPartyRepository> parties, std::shared_ptr<LocalDatabase> database,
        std::shared_ptr<InvoiceDocumentCache> invoiceDocuments, QObject *parent = nullptr);
    ~TransactionsController() override;

    [[nodiscard]] BookTransactionListModel *model() const { return m_model; }
    void setModel(BookTransactionListModel *model);
    [[nodiscard]] bool isSortApplied() const { return m_sortApplied; }
    [[nodiscard]] bool isListReloaded() const { return m_listReloaded; }
    [[nodiscard]] bool isAmountsSearched() const { return m_amountsSearched; }
    [[nodiscard]] ListSortType sortType() const { return m_sort.sortType; }
    [[nodiscard]] QString sortLabel() const { return m_sort.sortLabel; }
    [[nodiscard]] bool showReceipts() const { return m_sort.showReceipts; }
    [[nodiscard]] bool showPayments() const { return m_sort.showPayments; }
    [[nodiscard]] bool showSales() const { return m_sort.showSales; }
    [[nodiscard]] bool showPurchases() const { return m_sort.showPurchases; }
    [[nodiscard]] StoreListModel *banks() const { return m_banksShown; }

    Q_INVOKABLE void loadPartyTransactions(const QString &partyId);
    Q_INVOKABLE void reloadBookTransactions();
    // The active book's entries, with its parties as the store holds them
    // (fetched too when it holds none).
    Q_INVOKABLE void loadAmountsList();
    // The bank accounts from the service, for an edit form's bank menu.
    Q_INVOKABLE void loadBanks() { add(LoadBanksEvent {}); }
    Q_INVOKABLE void sortFilter(Enums::ListSortType sortType, bool showReceipts, bool showPayments,
        bool showSales, bool showPurchases);
    Q_INVOKABLE void search(const QString &query);
    Q_INVOKABLE void searchAmountsList(const QString &query);
    Q_INVOKABLE void deleteTransaction(const QString &transactionId);
    // A text receipt, or an invoice's document with the warehouse's names.
    Q_INVOKABLE void shareTransaction(const BookTransaction &transaction, const AccountParty &party);
    // The signed-in user's bank accounts decide whether the switch may turn on.
    Q_INVOKABLE void toggleUseBank(bool useBank);

    // The forms' calls: each outcome goes to its own caller only.
    void createEntry(NewEntry entry, EntryOutcome outcome) override;
    void editEntry(EditedEntry entry, EntryOutcome outcome) override;
    void checkNotificationSms(const QString &phoneNumber) override;

Q_SIGNALS:
    void modelChanged();
    void sortChanged();
    void listReloadedChanged();
    void amountsSearchedChanged();
    // A call failed (a load, a change, a document): the page shows the
    // message and stays.
    void failed(const QString &message);
    // The typed amount was refused before any call.
    void inputRefused(const QString &message);
    void transactionCreated(const BookTransaction &entry);
    void transactionEdited(const BookTransaction &entry);
    void transactionDeleted(const BookTransaction &entry);
    // Exactly one of the two is not empty.
    void shareReady(const QString &pdfFile, const QString &shareText);
    void noBankAccount();
    void useBankChosen(bool useBank);

private:
    Presented present(const TransactionsState &state) override;
    // Loaded entries go to the store, then to the page's list.
    void storeLoaded(const Result<BookTransactionList> &result);
    void showList(const EntryResult &entries);
    // An accepted edit, with the entry as the store holds it before.
    void applyEdited(const BookTransaction &edited);
    // The page's full list, or none without a model.
    [[nodiscard]] EntryList pageEntries() const;

    QCoro::Task<> onUseBankToggle(UseBankToggleEvent event);
    QCoro::Task<> onSortFilter(SortFilterTransactionsEvent event);
    QCoro::Task<> onLoadBanks(LoadBanksEvent event);
    QCoro::Task<> onShare(ShareTransactionEvent event);
    QCoro::Task<> onCheckNotificationSms(CheckNotificationSmsEvent event);
    QCoro::Task<> onCreate(CreateTransactionEvent event);
    QCoro::Task<> onEdit(EditTransactionEvent event);
    QCoro::Task<> onDelete(DeleteTransactionEvent event);
    QCoro::Task<> onReloadBookTransactions(ReloadBookTransactionsEvent event);
    QCoro::Task<> onLoadAmountsList(LoadAmountsListEvent event);
    QCoro::Task<> onLoadPartyTransactions(LoadPartyTransactionsEvent event);
    QCoro::Task<> onSearch(SearchTransactionsEvent event);
    QCoro::Task<> onSearchAmountsList(SearchAmountsListEvent event);

    // Emits the busy state, awaits one create or edit and emits its result;
    // `state` gets the call's result, which then goes to the caller too.
    template <typename ResultState, typename Method, typename... Args>
    QCoro::Task<> changeEntry(ResultState state, EntryOutcome outcome, Method method, Args... args);
    // The amount rule refused a create or an edit before any call.
    void refuseInput(const QString &message, const EntryOutcome &outcome);

    std::shared_ptr<BankRepository> m_banks;
    std::shared_ptr<BookTransactionRepository> m_transactions;
    // None until the parties feature registers its repository.
    std::shared_ptr<AccountPartyRepository> m_parties;
    std::shared_ptr<LocalDatabase> m_database;
    // None where nothing keeps documents: each share builds its document.
    std::shared_ptr<InvoiceDocumentCache> m_invoiceDocuments;
    // The store's face: the session's SMS credit, the user's accounts, and
    // where accepted changes go.
    std::shared_ptr<SignedInUser> m_signedInUser;

    QPointer<BookTransactionListModel> m_model;
    RecordListModel<BankAccount> *m_banksShown;
    bool m_sortApplied = false;
    bool m_listReloaded = false;
    bool m_amountsSearched = false;
    TransactionsSortedState m_sort;
};
