#pragma once

#include "banking/accounts/BankRemoteDataSource.h"
#include "core/entries/EntryRecorder.h"
#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRemoteDataSource.h"
#include "ledger/transactions/EntryList.h"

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

// Each create or edit tells its own outcome to the one who sent it: once,
// after the result state (or the input error). The opener's other calls
// never reach it.
struct CreateTransactionEvent : NewEntry {
    EntryOutcome outcome; // may be empty: the states alone tell the page
};

struct EditTransactionEvent : EditedEntry {
    EntryOutcome outcome;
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
    EntryList transactions; // the page's full list, left unchanged
};

struct SearchTransactionsEvent {
    QString query;
    EntryList transactions;
};

struct SearchAmountsListEvent {
    QString query;
    EntryList transactions;
    AccountPartyList parties;
};

using TransactionsEvent = std::variant<UseBankToggleEvent, SortFilterTransactionsEvent, LoadBanksEvent,
    ShareTransactionEvent, CheckNotificationSmsEvent, CreateTransactionEvent, EditTransactionEvent,
    DeleteTransactionEvent, ReloadBookTransactionsEvent, LoadAmountsListEvent, LoadPartyTransactionsEvent,
    SearchTransactionsEvent, SearchAmountsListEvent>;
