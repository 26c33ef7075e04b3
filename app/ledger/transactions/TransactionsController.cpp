#include "ledger/transactions/TransactionsController.h"

#include "banking/accounts/BankRepository.h"
#include "banking/sms/LocalDatabase.h"
#include "core/format/PersianFormat.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/EntryAmount.h"
#include "ledger/transactions/TransactionListQuery.h"
#include "ledger/transactions/TransactionShareText.h"

#include <QDataStream>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>

namespace {

template <typename T>
std::shared_ptr<T> locateIfRegistered()
{
    return ServiceLocator::instance().isRegistered<T>() ? locate<T>() : nullptr;
}

// The call's input from a form's fields; the lines travel in their wire form.
// The call's input from a create or edit form, or the amount rule's message.
// Both events carry the same form fields.
template <typename FormEvent>
std::expected<BookTransactionInput, QString> entryInput(const FormEvent &event)
{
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
    input.description = event.description.trimmed();
    input.imageFile = event.imageFile;
    input.ioType = toWire(event.direction);
    return input;
}

// What an invoice document shows; a document written from other content
// (the entry was edited, or an invoice screen wrote it with other options)
// is not handed out again.
QByteArray invoiceContentKey(const InvoicePdfRequest &request)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << request.party.name << request.party.phoneNumber << request.party.balance
        << static_cast<int>(request.party.status) << request.dateText << request.fileId << request.includeCard
        << request.includeBalance << static_cast<int>(request.type) << request.note.value_or(QString())
        << request.balanceAsStored;
    for (const InvoiceLine &line : request.lines)
        out << line.commodity.name << line.commodity.unit << line.quantity << line.unitPriceRial
            << line.totalRial;
    return key;
}

struct WrittenInvoice {
    QByteArray contentKey;
    qint64 size = 0;
    QDateTime modified;
};

// The invoice documents this process wrote, by path. Used on the UI thread only.
QHash<QString, WrittenInvoice> &writtenInvoices()
{
    static QHash<QString, WrittenInvoice> written;
    return written;
}

bool isCurrentInvoice(const QString &path, const QByteArray &contentKey)
{
    const QFileInfo file(path);
    const auto written = writtenInvoices().constFind(path);
    return file.exists() && file.size() > 0 && written != writtenInvoices().cend()
        && written->contentKey == contentKey && written->size == file.size()
        && written->modified == file.lastModified();
}

void rememberInvoice(const QString &path, QByteArray contentKey)
{
    const QFileInfo file(path);
    writtenInvoices().insert(
        path, WrittenInvoice { std::move(contentKey), file.size(), file.lastModified() });
}

} // namespace

template <typename ResultState, typename Repository, typename Method, typename... Args>
QCoro::Task<> TransactionsController::callRepository(
    std::shared_ptr<Repository> repository, Method method, Args... args)
{
    emitState(TransactionsBusyState {});
    const auto guard = alive();
    auto result = co_await ((*repository).*method)(std::move(args)...);
    if (!guard)
        co_return;
    emitState(ResultState { std::move(result) });
}

TransactionsController::TransactionsController(QObject *parent)
    : Controller(parent)
    , m_banks(locate<BankRepository>())
    , m_transactions(locate<BookTransactionRepository>())
    , m_parties(locateIfRegistered<AccountPartyRepository>())
    , m_database(locateIfRegistered<LocalDatabase>())
    , m_signedInUser(SignedInUser::registered())
{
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

QCoro::Task<> TransactionsController::onUseBankToggle(UseBankToggleEvent event)
{
    if (event.bankAccounts.isEmpty())
        emitState(NoBankAccountState {});
    else
        emitState(UseBankState { event.useBank.value_or(false) });
    co_return;
}

QCoro::Task<> TransactionsController::onSortFilter(SortFilterTransactionsEvent event)
{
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
    return callRepository<BanksLoadedState>(m_banks, &BankRepository::fetchBanks);
}

QCoro::Task<> TransactionsController::onShare(ShareTransactionEvent event)
{
    emitState(TransactionsBusyState {});
    const BookTransaction &entry = event.transaction;
    if (!entry.haveCommodity) {
        emitState(TransactionShareReadyState { std::nullopt, transactionReceiptText(entry, event.party) });
        co_return;
    }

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
    QByteArray contentKey = invoiceContentKey(request);
    if (isCurrentInvoice(*path, contentKey)) {
        emitState(TransactionShareReadyState { *path, std::nullopt });
        co_return;
    }

    const auto guard = alive();
    const InvoicePdfResult built = co_await buildInvoicePdf(std::move(request));
    if (!guard)
        co_return;
    if (!built) {
        emitState(TransactionShareFailedState { built.error() });
        co_return;
    }
    rememberInvoice(*built, std::move(contentKey));
    emitState(TransactionShareReadyState { *built, std::nullopt });
}

QCoro::Task<> TransactionsController::onCheckNotificationSms(CheckNotificationSmsEvent event)
{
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
    if (!input) {
        emitState(TransactionInputErrorState { input.error() });
        co_return;
    }
    input->sendNotificationSms = event.sendNotificationSms;
    input->transferType = event.transferType;
    co_await callRepository<TransactionCreatedState>(
        m_transactions, &BookTransactionRepository::createTransaction, std::move(*input));
}

QCoro::Task<> TransactionsController::onEdit(EditTransactionEvent event)
{
    auto input = entryInput(event);
    if (!input) {
        emitState(TransactionInputErrorState { input.error() });
        co_return;
    }
    co_await callRepository<TransactionEditedState>(m_transactions,
        &BookTransactionRepository::editTransaction, std::move(event.transactionId), std::move(*input));
}

QCoro::Task<> TransactionsController::onDelete(DeleteTransactionEvent event)
{
    emitState(TransactionsBusyState {});
    const auto guard = alive();
    auto transactions = m_transactions;
    auto database = m_database;
    auto result = co_await transactions->deleteTransaction(event.transactionId);
    // The service deleted the entry: a link that cannot be removed now only
    // leaves its message marked as recorded, and the entry is still gone.
    if (result && database) {
        const auto removed = database->deleteByBookTransactionId(result->id);
        if (!removed)
            qWarning() << "deleteTransaction: the recorded-SMS link of" << result->id
                       << "was not removed:" << removed.error();
    }
    if (!guard)
        co_return;
    emitState(TransactionDeletedState { std::move(result) });
}

QCoro::Task<> TransactionsController::onReloadBookTransactions(ReloadBookTransactionsEvent)
{
    return callRepository<BookTransactionsReloadedState>(
        m_transactions, &BookTransactionRepository::fetchBookTransactions);
}

QCoro::Task<> TransactionsController::onLoadAmountsList(LoadAmountsListEvent event)
{
    emitState(TransactionsBusyState {});
    const auto guard = alive();
    auto transactions = m_transactions;
    AccountPartyList parties = event.parties.value_or(AccountPartyList {});
    if (parties.isEmpty()) {
        auto partyRepository = m_parties;
        if (!partyRepository) {
            qWarning() << "loadAmountsList: no account-party repository is registered";
            emitState(AmountsListLoadFailedState { ApiTexts::unknownError });
            co_return;
        }
        auto fetched = co_await partyRepository->fetchBookParties();
        if (!guard)
            co_return;
        if (!fetched) {
            emitState(AmountsListLoadFailedState { fetched.error() });
            co_return;
        }
        parties = std::move(*fetched);
    }
    auto entries = co_await transactions->fetchBookTransactions();
    if (!guard)
        co_return;
    if (!entries) {
        emitState(AmountsListLoadFailedState { entries.error() });
        co_return;
    }
    emitState(AmountsListLoadedState { std::move(*entries), std::move(parties) });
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
    if (event.query.trimmed().isEmpty())
        emitState(TransactionsSearchedState { std::move(event.transactions) });
    else
        emitState(AmountsSearchedState { searchAmountsList(event.transactions, event.query, event.parties) });
    co_return;
}
