#pragma once

#include "core/network/ApiError.h"
#include "core/store/UserDataEvents.h"

#include <expected>

#include <variant>

// Every state is delivered, also one of the same kind carrying the same
// user: pages rebuild from each.
struct UserDataInitial { };

struct BookTransactionAddedApplied {
    UserHandle user;
};

struct BookTransactionEditedApplied {
    UserHandle user;
};

struct BookTransactionDeletedApplied {
    UserHandle user;
};

// The active book's list after the append.
struct BookTransactionsAppended {
    QList<std::shared_ptr<BookTransaction>> transactions;
};

struct AccountPartySelected {
    std::shared_ptr<AccountParty> party;
};

// SignedInUser stores the list as the active book's parties.
struct AccountPartiesReplaced {
    QList<std::shared_ptr<AccountParty>> parties;
};

struct AccountPartyEditedApplied {
    UserHandle user;
};

struct AccountPartyDeletedApplied {
    UserHandle user;
};

// SignedInUser puts the book first and makes it active.
struct BookAddedApplied {
    std::shared_ptr<Book> book;
};

struct BookEditedApplied {
    UserHandle user;
};

struct BookDeletedApplied {
    UserHandle user;
};

// SignedInUser makes the book active.
struct ActiveBookSwitched {
    std::shared_ptr<Book> book;
};

struct BankAccountAddedApplied {
    UserHandle user;
};

struct BankAccountEditedApplied {
    UserHandle user;
};

struct BankAccountDeletedApplied {
    UserHandle user;
};

// SignedInUser adds the signed amount (Rial) to the user's bank total.
struct BankTransactionAddedApplied {
    std::shared_ptr<BankAccount> account;
    qint64 signedAmount = 0;
};

struct BankTransactionDeletedApplied { };

struct CommodityAddedApplied {
    std::shared_ptr<Warehouse> warehouse;
};

struct CommodityEditedApplied {
    std::shared_ptr<Warehouse> warehouse;
};

struct CommodityDeletedApplied {
    std::shared_ptr<Warehouse> warehouse;
};

struct WarehouseIOAddedApplied {
    UserHandle user;
};

struct WarehouseIODeletedApplied {
    std::shared_ptr<Warehouse> warehouse;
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
    WarehouseIODeletedApplied, UserDataReloaded, SignedOut, ProfileUpdatedApplied, FirstRunWithoutBook,
    MenuTutorialRequested, MainPageRequested, NewBookPageRequested>;
