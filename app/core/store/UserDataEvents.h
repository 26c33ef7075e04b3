#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/UserProfile.h"

#include <QList>
#include <memory>
#include <optional>
#include <variant>

// The one signed-in user that SignedInUser holds and every page reads; the
// store changes it in place.
using UserHandle = std::shared_ptr<UserProfile>;

// Sent after the service accepted a change; a record that is none (the
// screen had nothing back) changes nothing.
struct ApplyBookTransactionAdded {
    std::optional<BookTransaction> transaction;
    UserHandle user;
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

struct SelectAccountParty {
    std::shared_ptr<AccountParty> party;
};

struct ReplaceAccountParties {
    QList<std::shared_ptr<AccountParty>> parties;
};

struct ApplyAccountPartyEdited {
    AccountParty party;
    UserHandle user;
};

struct ApplyAccountPartyDeleted {
    std::optional<AccountParty> party;
    UserHandle user;
};

struct ApplyBookAdded {
    std::shared_ptr<Book> book;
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
};

using UserDataEvent
    = std::variant<ApplyBookTransactionAdded, ApplyBookTransactionEdited, ApplyBookTransactionDeleted,
        AppendBookTransactions, SelectAccountParty, ReplaceAccountParties, ApplyAccountPartyEdited,
        ApplyAccountPartyDeleted, ApplyBookAdded, ApplyBookEdited, ApplyBookDeleted, SwitchActiveBook>;
