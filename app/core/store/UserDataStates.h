#pragma once

#include "core/store/UserDataEvents.h"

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

using UserDataState = std::variant<UserDataInitial, BookTransactionAddedApplied, BookTransactionEditedApplied,
    BookTransactionDeletedApplied, BookTransactionsAppended, AccountPartySelected, AccountPartiesReplaced,
    AccountPartyEditedApplied, AccountPartyDeletedApplied, BookAddedApplied, BookEditedApplied,
    BookDeletedApplied, ActiveBookSwitched>;
