#pragma once

#include "core/network/ApiError.h"
#include "core/store/TouchedRows.h"
#include "core/store/UserDataEvents.h"

#include <expected>

#include <variant>

// Every state is delivered, also one of the same kind carrying the same
// user: pages rebuild from each. A state that changed the user's lists says
// which rows in `rows`; the lists' models follow just those.
struct UserDataInitial { };

struct BookTransactionAddedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct BookTransactionEditedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct BookTransactionDeletedApplied {
    UserHandle user;
    TouchedRows rows;
};

// The active book's list after the append.
struct BookTransactionsAppended {
    QList<std::shared_ptr<BookTransaction>> transactions;
    TouchedRows rows;
};

struct AccountPartySelected {
    std::shared_ptr<AccountParty> party;
    TouchedRows rows;
};

// The list is the active book's parties now.
struct AccountPartiesReplaced {
    QList<std::shared_ptr<AccountParty>> parties;
    TouchedRows rows;
};

struct AccountPartyEditedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct AccountPartyDeletedApplied {
    UserHandle user;
    TouchedRows rows;
};

// The book is first and the active one now.
struct BookAddedApplied {
    std::shared_ptr<Book> book;
    TouchedRows rows;
};

struct BookEditedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct BookDeletedApplied {
    UserHandle user;
    TouchedRows rows;
};

// The book is the active one now.
struct ActiveBookSwitched {
    std::shared_ptr<Book> book;
    TouchedRows rows;
};

struct BankAccountAddedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct BankAccountEditedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct BankAccountDeletedApplied {
    UserHandle user;
    TouchedRows rows;
};

// The signed amount (Rial) moved the account's balance and the user's bank
// total.
struct BankTransactionAddedApplied {
    std::shared_ptr<BankAccount> account;
    qint64 signedAmount = 0;
    TouchedRows rows;
};

struct BankTransactionDeletedApplied {
    TouchedRows rows;
};

struct CommodityAddedApplied {
    std::shared_ptr<Warehouse> warehouse;
    TouchedRows rows;
};

struct CommodityEditedApplied {
    std::shared_ptr<Warehouse> warehouse;
    TouchedRows rows;
};

struct CommodityDeletedApplied {
    std::shared_ptr<Warehouse> warehouse;
    TouchedRows rows;
};

struct WarehouseIOAddedApplied {
    UserHandle user;
    TouchedRows rows;
};

struct WarehouseIODeletedApplied {
    std::shared_ptr<Warehouse> warehouse;
    TouchedRows rows;
};

struct WarehouseIOListApplied {
    std::shared_ptr<Warehouse> warehouse;
    TouchedRows rows;
};

// The freshly fetched user, or why the reload failed; SignedInUser puts a
// fetched user in place of the one it held.
struct UserDataReloaded {
    std::expected<UserHandle, ApiError> result;
};

struct SignedOut { };

struct ProfileUpdatedApplied {
    UserHandle user;
};

struct FirstRunWithoutBook { };
struct MenuTutorialRequested { };
struct MainPageRequested { };
struct NewBookPageRequested { };

using UserDataState = std::variant<UserDataInitial, BookTransactionAddedApplied, BookTransactionEditedApplied,
    BookTransactionDeletedApplied, BookTransactionsAppended, AccountPartySelected, AccountPartiesReplaced,
    AccountPartyEditedApplied, AccountPartyDeletedApplied, BookAddedApplied, BookEditedApplied,
    BookDeletedApplied, ActiveBookSwitched, BankAccountAddedApplied, BankAccountEditedApplied,
    BankAccountDeletedApplied, BankTransactionAddedApplied, BankTransactionDeletedApplied,
    CommodityAddedApplied, CommodityEditedApplied, CommodityDeletedApplied, WarehouseIOAddedApplied,
    WarehouseIODeletedApplied, WarehouseIOListApplied, UserDataReloaded, SignedOut, ProfileUpdatedApplied,
    FirstRunWithoutBook, MenuTutorialRequested, MainPageRequested, NewBookPageRequested>;
