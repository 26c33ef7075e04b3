#pragma once

#include "core/controller/BusyState.h"
#include "ledger/transactions/EntryResult.h"
#include "ledger/transactions/TransactionsEvents.h"

#include <variant>

struct TransactionsInitialState { };

// A call is under way; one result state always follows.
struct TransactionsBusyState : BusyState { };

struct PartyTransactionsLoadedState {
    Result<BookTransactionList> result;
};

struct AmountsListLoadedState {
    BookTransactionList transactions;
    AccountPartyList parties;
};

// The amounts list could not be loaded: the page leaves its busy display and
// shows the message.
struct AmountsListLoadFailedState {
    QString message;
};

struct BookTransactionsReloadedState {
    Result<BookTransactionList> result;
};

struct BanksLoadedState {
    Result<BankAccountList> result;
};

// The typed amount was refused before any call.
struct TransactionInputErrorState {
    QString message;
};

struct TransactionCreatedState {
    Result<BookTransaction> result;
    // The create asked the service to send the party a notification SMS,
    // which a stored entry has spent from the user's credit.
    bool notificationSmsSent = false;
};

struct TransactionEditedState {
    Result<BookTransaction> result;
};

// On success the entry is gone from the service, whatever happened to its
// recorded-SMS link.
struct TransactionDeletedState {
    Result<BookTransaction> result;
};

// Exactly one of the two is set.
struct TransactionShareReadyState {
    std::optional<QString> pdfFile;
    std::optional<QString> shareText;
};

// The invoice document could not be made: the page leaves its busy display
// and shows the message.
struct TransactionShareFailedState {
    QString message;
};

struct SmsNotAllowedState {
    QString message;
};

struct SmsAllowedState { };

struct NoBankAccountState { };

struct UseBankState {
    bool useBank = false;
};

// A result is rows of the event's list.
struct TransactionsSortedState {
    EntryResult transactions;
    bool showReceipts = false;
    bool showPayments = false;
    bool showSales = false;
    bool showPurchases = false;
    QString sortLabel;
    ListSortType sortType = ListSortType::newest;
};

struct TransactionsSearchedState {
    EntryResult transactions;
};

struct AmountsSearchedState {
    EntryResult transactions;
};

using TransactionsState = std::variant<TransactionsInitialState, TransactionsBusyState,
    PartyTransactionsLoadedState, AmountsListLoadedState, AmountsListLoadFailedState,
    BookTransactionsReloadedState, BanksLoadedState, TransactionInputErrorState, TransactionCreatedState,
    TransactionEditedState, TransactionDeletedState, TransactionShareReadyState, TransactionShareFailedState,
    SmsNotAllowedState, SmsAllowedState, NoBankAccountState, UseBankState, TransactionsSortedState,
    TransactionsSearchedState, AmountsSearchedState>;
