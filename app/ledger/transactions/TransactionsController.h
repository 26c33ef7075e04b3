#pragma once

#include "core/controller/Controller.h"
#include "ledger/transactions/TransactionsStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class BankRepository;
class BookTransactionRepository;
class AccountPartyRepository;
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
// no data: lists travel in the events and come back in the states, and a
// page that receives a success sends the matching apply event to the store.
// Every handler that emits the busy state ends with one result state.
class TransactionsController
    : public Controller<TransactionsController, TransactionsEvent, TransactionsState> {
    Q_OBJECT
    QML_ELEMENT

public:
    // Takes its repositories and the recorded-SMS collection from the registry.
    explicit TransactionsController(QObject *parent = nullptr);
    ~TransactionsController() override;

private:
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

    // Emits the busy state, awaits one repository call and emits its result.
    template <typename ResultState, typename Repository, typename Method, typename... Args>
    QCoro::Task<> callRepository(std::shared_ptr<Repository> repository, Method method, Args... args);

    std::shared_ptr<BankRepository> m_banks;
    std::shared_ptr<BookTransactionRepository> m_transactions;
    // None until the parties feature registers its repository.
    std::shared_ptr<AccountPartyRepository> m_parties;
    std::shared_ptr<LocalDatabase> m_database;
    std::shared_ptr<SignedInUser> m_signedInUser;
};
