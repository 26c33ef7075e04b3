#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/Warehouse.h"
#include "core/records/WarehouseIO.h"
#include "core/store/UserHandle.h"

#include <QList>
#include <memory>
#include <optional>
#include <variant>

// Sent after the service accepted a change; a record that is none (the
// screen had nothing back) changes nothing.
struct ApplyBookTransactionAdded {
    std::optional<BookTransaction> transaction;
    UserHandle user;
    // The create asked the service to send the party a notification SMS,
    // which costs the user one credit.
    bool notificationSmsSent = false;
};

struct ApplyBookTransactionEdited {
    UserHandle user;
    BookTransaction oldTransaction; // as it was stored
    std::optional<BookTransaction> transaction;
};

struct ApplyBookTransactionDeleted {
    BookTransaction transaction; // as the service returned it
    UserHandle user;
};

struct AppendBookTransactions {
    QList<std::shared_ptr<BookTransaction>> transactions;
    UserHandle user;
};

// A party just created: first in the active book's parties.
struct SelectAccountParty {
    std::shared_ptr<AccountParty> party;
    UserHandle user;
};

// The parties page's loaded list becomes the active book's parties.
struct ReplaceAccountParties {
    QList<std::shared_ptr<AccountParty>> parties;
    UserHandle user;
};

struct ApplyAccountPartyEdited {
    AccountParty party;
    UserHandle user;
};

struct ApplyAccountPartyDeleted {
    std::optional<AccountParty> party;
    UserHandle user;
};

// The new book goes first and becomes the active one.
struct ApplyBookAdded {
    std::shared_ptr<Book> book;
    UserHandle user;
};

struct ApplyBookEdited {
    std::optional<Book> book;
    UserHandle user;
};

struct ApplyBookDeleted {
    UserHandle user;
    Book book;
};

struct SwitchActiveBook {
    std::shared_ptr<Book> book;
    UserHandle user;
};

struct ApplyBankAccountAdded {
    std::shared_ptr<BankAccount> account;
    UserHandle user;
};

struct ApplyBankAccountEdited {
    BankAccount account;
    UserHandle user;
};

struct ApplyBankAccountDeleted {
    std::optional<BankAccount> account;
    UserHandle user;
};

// `account` is found among the user's accounts by its id; the user's bank
// total follows its balance.
struct ApplyBankTransactionAdded {
    std::optional<BankTransaction> transaction;
    std::shared_ptr<BankAccount> account;
    UserHandle user;
};

struct ApplyBankTransactionDeleted {
    UserHandle user;
    BankTransaction transaction;
};

struct ApplyCommodityAdded {
    std::shared_ptr<Commodity> commodity;
    std::shared_ptr<Warehouse> warehouse;
};

struct ApplyCommodityEdited {
    std::optional<Commodity> commodity; // as the service returned it
    std::shared_ptr<Warehouse> warehouse;
};

struct ApplyCommodityDeleted {
    Commodity commodity;
    std::shared_ptr<Warehouse> warehouse;
};

struct ApplyWarehouseIOAdded {
    WarehouseIO movement;
    UserHandle user;
};

struct ApplyWarehouseIODeleted {
    WarehouseIO movement;
    std::shared_ptr<Warehouse> warehouse;
};

// A commodity's movements as its page fetched them, kept on its record.
struct ApplyWarehouseIOListLoaded {
    QString commodityId;
    QList<WarehouseIO> movements;
    std::shared_ptr<Warehouse> warehouse;
};

// Fetches the user, the active book's parties and its entries again.
struct ReloadUserData { };

struct SignOut { };

struct ApplyProfileUpdated {
    UserProfile record; // the updated user record
    UserHandle user;
};

struct CheckFirstRun {
    UserHandle user;
};

struct MarkDashboardTutorialSeen { };
struct RequestMenuTutorial { };
struct RequestMainPage { };
struct RequestNewBookPage { };

using UserDataEvent = std::variant<ApplyBookTransactionAdded, ApplyBookTransactionEdited,
    ApplyBookTransactionDeleted, AppendBookTransactions, SelectAccountParty, ReplaceAccountParties,
    ApplyAccountPartyEdited, ApplyAccountPartyDeleted, ApplyBookAdded, ApplyBookEdited, ApplyBookDeleted,
    SwitchActiveBook, ApplyBankAccountAdded, ApplyBankAccountEdited, ApplyBankAccountDeleted,
    ApplyBankTransactionAdded, ApplyBankTransactionDeleted, ApplyCommodityAdded, ApplyCommodityEdited,
    ApplyCommodityDeleted, ApplyWarehouseIOAdded, ApplyWarehouseIODeleted, ApplyWarehouseIOListLoaded,
    ReloadUserData, SignOut, ApplyProfileUpdated, CheckFirstRun, MarkDashboardTutorialSeen,
    RequestMenuTutorial, RequestMainPage, RequestNewBookPage>;
