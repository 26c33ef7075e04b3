#pragma once

#include "banking/accounts/BankStates.h"
#include "core/controller/Controller.h"
#include "core/records/BankAccount.h"
#include "core/store/StoreListModel.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

class BankRepository;
class LocalDatabase;
class SignedInUser;

namespace BankControllerTexts {
inline const QString nameMissing = QStringLiteral("نام را وارد کنید");
} // namespace BankControllerTexts

// The controller of the bank pages: the new-account page owns one, the
// account page owns one that its entry form and sheets share. An accepted
// change goes to the store here, once, before the pages hear of it.
//
// With `accountId` set it also follows that account: `account` is the
// store's record with that id after every change of the store, and
// `transactions` the account's entries as the page shows them (newest
// first), loaded by `loadTransactions` and kept in step with what this
// controller adds and deletes.
class BankController : public ControllerBase, public Controller<BankController, BankEvent, BankState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString accountId READ accountId WRITE setAccountId NOTIFY accountChanged)
    Q_PROPERTY(BankAccount account READ account NOTIFY accountChanged)
    // False when the store holds no account with `accountId`.
    Q_PROPERTY(bool accountHeld READ accountHeld NOTIFY accountChanged)
    Q_PROPERTY(StoreListModel *transactions READ transactions CONSTANT)
    // The account's balance and the user's bank total (Rial), as QML reads
    // numbers.
    Q_PROPERTY(double balance READ balance NOTIFY accountChanged)
    Q_PROPERTY(double totalBalance READ totalBalance NOTIFY accountChanged)

public:
    // The bank calls and the recorded-SMS collection from the registry.
    explicit BankController(QObject *parent = nullptr);
    BankController(std::shared_ptr<BankRepository> banks, std::shared_ptr<LocalDatabase> database,
        std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~BankController() override;

    [[nodiscard]] QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId);
    [[nodiscard]] BankAccount account() const { return m_account; }
    [[nodiscard]] bool accountHeld() const { return m_accountHeld; }
    [[nodiscard]] StoreListModel *transactions() const;
    [[nodiscard]] double balance() const { return double(m_account.balance); }
    [[nodiscard]] double totalBalance() const;

    Q_INVOKABLE void createAccount(
        const QString &name, const QString &balanceText, const QString &description)
    {
        add(BankAccountCreateSubmitted { name, balanceText, description });
    }
    Q_INVOKABLE void editAccount(const QString &name, const BankAccount &stored, const QString &description)
    {
        add(BankAccountEditSubmitted { name, stored, description });
    }
    Q_INVOKABLE void deleteAccount(const QString &accountId)
    {
        add(BankAccountDeleteRequested { accountId });
    }
    Q_INVOKABLE void deleteTransaction(const QString &accountId, const QString &transactionId)
    {
        add(BankTransactionDeleteRequested { accountId, transactionId });
    }
    Q_INVOKABLE void loadTransactions(const QString &accountId)
    {
        add(BankTransactionsRequested { accountId });
    }
    // A new deposit or withdrawal; its outcome goes to `event.outcome` only.
    void recordTransaction(BankTransactionSubmitted event) { add(std::move(event)); }

Q_SIGNALS:
    void accountChanged();
    void accountCreated(const BankAccount &account);
    void accountEdited(const BankAccount &account);
    void accountUnchanged();
    void accountDeleted(const BankAccount &account);
    void transactionDeleted(const BankTransaction &transaction);
    void transactionsLoadFailed();
    // A refused or failed account change or deletion, for an error message.
    void failed(const QString &message);

private:
    Presented present(const BankState &state) override;
    QCoro::Task<> onCreateAccount(BankAccountCreateSubmitted event);
    QCoro::Task<> onDeleteAccount(BankAccountDeleteRequested event);
    QCoro::Task<> onDeleteTransaction(BankTransactionDeleteRequested event);
    QCoro::Task<> onEditAccount(BankAccountEditSubmitted event);
    QCoro::Task<> onLoadTransactions(BankTransactionsRequested event);
    QCoro::Task<> onAddTransaction(BankTransactionSubmitted event);

    // The account with `accountId` as the store holds it now.
    void followStore();
    void showLoaded(const BankTransactionList &list);
    void showAdded(const BankTransaction &transaction);
    void showDeleted(const QString &transactionId);

    std::shared_ptr<BankRepository> m_banks;
    std::shared_ptr<LocalDatabase> m_database;
    std::shared_ptr<SignedInUser> m_user;
    QString m_accountId;
    BankAccount m_account;
    bool m_accountHeld = false;
    RecordListModel<BankTransaction> *m_transactions;
    // Transactions whose deletion is under way: each is asked for once.
    QSet<QString> m_deleting;
};
