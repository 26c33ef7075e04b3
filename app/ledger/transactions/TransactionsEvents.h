#pragma once

#include "banking/accounts/BankRemoteDataSource.h"
#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "goods/invoice/InvoiceLine.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRemoteDataSource.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

struct LoadPartyTransactionsEvent {
    QString partyId;
};

struct LoadAmountsListEvent {
    std::optional<AccountPartyList> parties; // fetched first when absent or empty
};

struct ReloadBookTransactionsEvent { };

struct LoadBanksEvent { };

struct CreateTransactionEvent {
    QString amountText; // as typed
    QString partyId;
    std::optional<QString> transferType;
    BookTransActionType direction = BookTransActionType::outcome;
    std::optional<QString> bankId;
    // Present (even empty) for an invoice: its amount may not be left empty.
    std::optional<QList<InvoiceLine>> invoiceLines;
    QString description;
    QDateTime date;
    std::optional<QString> imageFile;
    std::optional<bool> sendNotificationSms;
    // The text is Rial whatever the book's currency (a prefilled amount that
    // is no whole number of Toman).
    bool amountInRial = false;
};

// The forms pass the entry's stored party and direction: neither changes.
struct EditTransactionEvent {
    QString transactionId;
    QString amountText;
    QString partyId;
    BookTransActionType direction = BookTransActionType::outcome;
    std::optional<QString> bankId;
    std::optional<QList<InvoiceLine>> invoiceLines;
    QString description;
    std::optional<QDateTime> date;
    std::optional<QString> imageFile;
};

struct DeleteTransactionEvent {
    QString transactionId;
};

struct ShareTransactionEvent {
    BookTransaction transaction;
    QList<std::shared_ptr<Commodity>> commodities; // the warehouse's
    AccountParty party;
};

struct CheckNotificationSmsEvent {
    QString phoneNumber; // the party's
};

struct UseBankToggleEvent {
    std::optional<bool> useBank;
    BankAccountList bankAccounts; // the user's
};

struct SortFilterTransactionsEvent {
    ListSortType sortType = ListSortType::newest;
    bool showReceipts = false;
    bool showPayments = false;
    bool showSales = false;
    bool showPurchases = false;
    BookTransactionList transactions; // the page's full list, left unchanged
};

struct SearchTransactionsEvent {
    QString query;
    BookTransactionList transactions;
};

struct SearchAmountsListEvent {
    QString query;
    BookTransactionList transactions;
    AccountPartyList parties;
};

using TransactionsEvent = std::variant<UseBankToggleEvent, SortFilterTransactionsEvent, LoadBanksEvent,
    ShareTransactionEvent, CheckNotificationSmsEvent, CreateTransactionEvent, EditTransactionEvent,
    DeleteTransactionEvent, ReloadBookTransactionsEvent, LoadAmountsListEvent, LoadPartyTransactionsEvent,
    SearchTransactionsEvent, SearchAmountsListEvent>;
