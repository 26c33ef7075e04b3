/*
 * Turns the events queued by the bank pages into repository calls and brings the outcomes back to
 * the store, the transaction list and QML signals. Each event type has one handler; a handler
 * checks its input, awaits the repository and emits a state, and `present` translates that state.
 * Accepted changes are applied to the signed-in user's store before the matching signal goes out.
 * Separately, `followStore` copies the followed account out of the store whenever the store
 * reports a change, so account data flows from the store and not straight from replies.
 */
#include "banking/accounts/BankController.h"

#include "banking/accounts/BankRepository.h"
#include "banking/sms/LocalDatabase.h"
#include "core/entries/EntryAmount.h"
#include "core/format/PersianFormat.h"
#include "core/format/WholeNumber.h"
#include "core/records/DateOrder.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"

#include <QDebug>
#include <algorithm>
#include <expected>

namespace {

// A field has the same role name in every list that shows it.
RecordRoles<BankTransaction> bankTransactionRoles()
{
    // Each getter receives the row's record. `fromValue` wraps the enum and the whole record, for
    // which QVariant has no constructor of its own; the last role hands out the complete
    // transaction.
    return {
        { "transactionId", [](const BankTransaction &t) { return QVariant(t.id); } },
        { "cost", [](const BankTransaction &t) { return QVariant(t.cost); } },
        { "ioType", [](const BankTransaction &t) { return QVariant::fromValue(t.ioType); } },
        { "type", [](const BankTransaction &t) { return t.typeValue(); } },
        { "accountPartyName", [](const BankTransaction &t) { return t.accountPartyNameValue(); } },
        { "bookName", [](const BankTransaction &t) { return t.bookNameValue(); } },
        { "dateText", [](const BankTransaction &t) { return t.dateTextValue(); } },
        { "transaction", [](const BankTransaction &t) { return QVariant::fromValue(t); } },
    };
}

// The opening balance as typed: none for an empty field, else a whole number
// (",", blanks and the digits' script aside); an error for anything else, so
// that a balance the user typed is never dropped in silence.
std::expected<std::optional<qint64>, QString> openingBalance(const QString &text)
{
    // For example "۱۲,۵۰۰" loses its comma, becomes "12500" and is returned as 12500, while "12a"
    // ends in the error and "  " counts as empty.
    const QString plain = toEnglishDigits(QString(text).remove(QLatin1Char(','))).trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    if (const auto value = parseWholeNumber(plain))
        return value;
    return std::unexpected(EntryAmountTexts::invalid);
}

// Gives null for an unregistered service, so the code using the result has to test it first.
template <typename T>
std::shared_ptr<T> locateIfRegistered()
{
    return ServiceLocator::instance().isRegistered<T>() ? locate<T>() : nullptr;
}

} // namespace

// The repository is required, while the database may be null: without it a deletion just skips the
// recorded-SMS link.
BankController::BankController(QObject *parent)
    : BankController(
        locate<BankRepository>(), locateIfRegistered<LocalDatabase>(), SignedInUser::registered(), parent)
{
}

// A null `user` is allowed: nothing is then written to a store, the bank total is 0 and no account
// is ever held. The list model is a child of the controller and is deleted with it.
BankController::BankController(std::shared_ptr<BankRepository> banks, std::shared_ptr<LocalDatabase> database,
    std::shared_ptr<SignedInUser> user, QObject *parent)
    : ControllerBase(parent)
    , m_banks(std::move(banks))
    , m_database(std::move(database))
    , m_user(std::move(user))
    , m_transactions(new RecordListModel<BankTransaction>(bankTransactionRoles(), this))
{
    on<BankAccountCreateSubmitted>(&BankController::onCreateAccount);
    on<BankAccountDeleteRequested>(&BankController::onDeleteAccount);
    on<BankTransactionDeleteRequested>(&BankController::onDeleteTransaction);
    on<BankAccountEditSubmitted>(&BankController::onEditAccount);
    on<BankTransactionsRequested>(&BankController::onLoadTransactions);
    on<BankTransactionSubmitted>(&BankController::onAddTransaction);
    // With `this` as the context object, Qt drops the connection when the controller is destroyed,
    // even if the shared user lives on.
    if (m_user)
        connect(m_user.get(), &SignedInUser::storeApplied, this, &BankController::followStore);
}

BankController::~BankController() = default;

// The same model for the controller's whole life, as the CONSTANT property promises; only its rows
// change.
StoreListModel *BankController::transactions() const
{
    return m_transactions;
}

// A double holds whole numbers exactly only up to 2^53; a larger total would lose its last digits.
double BankController::totalBalance() const
{
    return m_user ? double(m_user->bankBalanceTotal()) : 0;
}

void BankController::setAccountId(const QString &accountId)
{
    if (m_accountId == accountId)
        return;
    m_accountId = accountId;
    // Has to run before the reset below, which reads the `m_account` and `m_accountHeld` it
    // refreshes.
    followStore();
    // The page starts from what the store already holds of the account.
    m_transactions->reset(m_accountHeld ? m_account.transactions : BankTransactionList {});
}

void BankController::followStore()
{
    // The signal goes out even with no account to follow, because `totalBalance` is announced by
    // `accountChanged` too and may have changed with the store.
    if (m_accountId.isEmpty()) {
        Q_EMIT accountChanged();
        return;
    }
    const auto user = m_user ? m_user->user() : nullptr;
    std::shared_ptr<BankAccount> held;
    if (user) {
        const auto found = std::ranges::find_if(user->bankAccounts,
            [this](const auto &account) { return account && account->id == m_accountId; });
        if (found != user->bankAccounts.end())
            held = *found;
    }
    // If the store has no such account, only the flag changes: `m_account` keeps its last record,
    // so `accountHeld` tells whether that record is current.
    m_accountHeld = held != nullptr;
    if (held)
        m_account = *held;
    Q_EMIT accountChanged();
}

// The sort is stable, so transactions of equal date keep the order in which the repository listed
// them.
void BankController::showLoaded(const BankTransactionList &list)
{
    BankTransactionList sorted = list;
    std::ranges::stable_sort(sorted, compareByDateNewestFirst<std::shared_ptr<BankTransaction>>);
    m_transactions->reset(std::move(sorted));
}

// A transaction of another account is left out of the list. Otherwise it goes before the first row
// that is not newer: into days 5, 3, 3, 1 a new 3 is inserted at index 1, ahead of both older 3s.
void BankController::showAdded(const BankTransaction &transaction)
{
    if (transaction.bank != m_accountId)
        return;
    auto added = std::make_shared<BankTransaction>(transaction);
    const auto &rows = m_transactions->records();
    // Before the first older one: among equal dates the newest stays first.
    const auto place = std::ranges::find_if(
        rows, [&added](const auto &row) { return !compareByDateNewestFirst(row, added); });
    ListEdits<BankTransaction> edits;
    edits.insert(place - rows.begin(), added);
    m_transactions->apply(edits);
}

// Matching rows are collected from the last to the first, so removing one never shifts the index
// of a match still to come: for rows 2 and 5 the edits are 5, then 2.
void BankController::showDeleted(const QString &transactionId)
{
    ListEdits<BankTransaction> edits;
    const auto &rows = m_transactions->records();
    for (qsizetype row = rows.size() - 1; row >= 0; --row) {
        if (rows.at(row) && rows.at(row)->id == transactionId)
            edits.remove(row, rows.at(row));
    }
    m_transactions->apply(edits);
}

QCoro::Task<> BankController::onCreateAccount(BankAccountCreateSubmitted event)
{
    const auto balance = openingBalance(event.balanceText);
    // Tests only whether the text was acceptable. An empty field passes as a value holding
    // `nullopt`, which differs from a typed 0.
    if (!balance) {
        emitState(BankAccountCreateInvalid { balance.error() });
        co_return;
    }
    // The repository takes the description before the name. Both are strings, so swapping them
    // would still compile.
    co_await callRepository<BankAccountCreateResult>(m_banks, &BankRepository::createBankAccount, *balance,
        event.description.trimmed(), event.name.trimmed());
}

// No coroutine of its own: the task of `callRepository` is handed on, and the outcome is handled
// in `present`.
QCoro::Task<> BankController::onDeleteAccount(BankAccountDeleteRequested event)
{
    return callRepository<BankAccountDeleteResult>(
        m_banks, &BankRepository::deleteBankAccount, event.accountId);
}

QCoro::Task<> BankController::onDeleteTransaction(BankTransactionDeleteRequested event)
{
    // A repeated request for a transaction already being deleted is dropped without a state or a
    // signal. The id must be entered before the await, since a second event can arrive while this
    // one is suspended.
    if (m_deleting.contains(event.transactionId))
        co_return;
    m_deleting.insert(event.transactionId);
    emitState(BankLoading {});
    // This copy lives in the coroutine's frame, so the code right after the await can use the
    // database without reading a member.
    auto database = m_database;
    auto result = co_await awaitCall(
        m_banks, &BankRepository::deleteBankTransaction, event.accountId, event.transactionId);
    // Two layers are tested: `result` is empty when the await brought no outcome, and `*result`
    // holds either the deleted transaction or an error message.
    if (result && *result && database) {
        // The service deleted the entry made with the transaction; a bank SMS
        // recorded as that entry is free to be recorded again. A link that
        // cannot be removed leaves the SMS marked, and the entry is still gone.
        if (const auto &linked = (*result)->bookTransaction) {
            const auto removed = database->deleteByBookTransactionId(linked->id);
            if (!removed)
                qWarning() << "deleteTransaction: the recorded-SMS link of" << linked->id
                           << "was not removed:" << removed.error();
        }
    }
    if (!result)
        co_return;
    m_deleting.remove(event.transactionId);
    emitState(BankTransactionDeleteResult { std::move(*result) });
}

// Both sides are compared trimmed, so " Cash " against a stored "Cash" sends nothing. The
// comparison comes before the empty-name check, so an account stored without a name and left as it
// was counts as unchanged, not invalid.
QCoro::Task<> BankController::onEditAccount(BankAccountEditSubmitted event)
{
    const QString name = event.name.trimmed();
    const QString description = event.description.trimmed();
    if (event.stored.name.trimmed() == name && event.stored.description.trimmed() == description)
        emitState(BankAccountUnchanged {});
    else if (name.isEmpty())
        emitState(BankAccountEditInvalid { BankControllerTexts::nameMissing });
    else
        co_await callRepository<BankAccountEditResult>(
            m_banks, &BankRepository::editBankAccount, event.stored.id, description, name);
}

// The loaded list, or the failure, reaches the page through the `BankTransactionListResult` branch
// of `present`.
QCoro::Task<> BankController::onLoadTransactions(BankTransactionsRequested event)
{
    return callRepository<BankTransactionListResult>(
        m_banks, &BankRepository::fetchBankTransactions, event.accountId);
}

QCoro::Task<> BankController::onAddTransaction(BankTransactionSubmitted event)
{
    const auto amount = parseEntryAmount(event.amountText, false);
    if (!amount) {
        // `present` shows nothing for this state; the message reaches the user through `outcome`.
        // That function may be empty, and calling an empty `std::function` throws, hence the test.
        emitState(BankTransactionInvalid { amount.error() });
        if (event.outcome)
            event.outcome(std::unexpected(amount.error()));
        co_return;
    }
    // Filled by position, and most fields are strings, so the order has to match
    // `NewBankTransaction` exactly.
    NewBankTransaction transaction { event.accountId, *amount, WireDate::write(event.date), event.description,
        event.imageFile, toWire(event.direction), event.transferType };
    emitState(BankLoading {});
    auto result = co_await awaitCall(m_banks, &BankRepository::addBankTransaction, std::move(transaction));
    if (!result)
        co_return;
    // The store and the page's list first, then the form that asked.
    emitState(BankTransactionAddResult { *result });
    // The state was given a copy of the result, not a moved one, because it is still needed here.
    if (event.outcome)
        event.outcome(*result);
}

// The one place where states become visible effects. In the result branches the store is updated
// before the signal, so a page reacting to it finds the store already changed.
Presented BankController::present(const BankState &state)
{
    return visitState(
        state, [](const BankInitial &) {}, [](const BankLoading &) {}, [](const BankTransactionInvalid &) {},
        [this](const BankAccountCreateInvalid &s) { Q_EMIT failed(s.message); },
        [this](const BankAccountEditInvalid &s) { Q_EMIT failed(s.message); },
        [this](const BankAccountUnchanged &) { Q_EMIT accountUnchanged(); },
        [this](const BankTransactionAddResult &s) {
            // A failed addition raises no signal here, since the form that sent it hears of it
            // through its `outcome`.
            if (!s.result)
                return;
            // Only the id is filled in, taken from the returned transaction; the other fields keep
            // their defaults and say nothing about the real account.
            BankAccount account;
            account.id = s.result->bank;
            if (m_user)
                m_user->applyBankTransactionAdded(*s.result, account);
            showAdded(*s.result);
        },
        [this](const BankTransactionListResult &s) {
            if (s.result)
                showLoaded(*s.result);
            else
                Q_EMIT transactionsLoadFailed();
        },
        [this](const BankAccountCreateResult &s) {
            if (s.result && m_user)
                m_user->applyBankAccountAdded(*s.result);
            emitOutcome(s.result, &BankController::accountCreated, &BankController::failed);
        },
        [this](const BankAccountEditResult &s) {
            if (s.result && m_user)
                m_user->applyBankAccountEdited(*s.result);
            emitOutcome(s.result, &BankController::accountEdited, &BankController::failed);
        },
        [this](const BankAccountDeleteResult &s) {
            if (s.result && m_user)
                m_user->applyBankAccountDeleted(*s.result);
            emitOutcome(s.result, &BankController::accountDeleted, &BankController::failed);
        },
        [this](const BankTransactionDeleteResult &s) {
            if (s.result) {
                if (m_user)
                    m_user->applyBankTransactionDeleted(*s.result);
                // Done with or without a signed-in user, since the page's list is separate from
                // the store.
                showDeleted(s.result->id);
            }
            emitOutcome(s.result, &BankController::transactionDeleted, &BankController::failed);
        });
}
