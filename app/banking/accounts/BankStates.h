#pragma once

#include "banking/accounts/BankEvents.h"
#include "core/controller/BusyState.h"

#include <variant>

struct BankInitial { };

// A call is under way; one result state always follows.
struct BankLoading : BusyState { };

// The amount of a new transaction was refused before any call.
struct BankTransactionInvalid {
    QString message;
};

// The opening balance of a new account was no whole number.
struct BankAccountCreateInvalid {
    QString message;
};

// The edited name was empty.
struct BankAccountEditInvalid {
    QString message;
};

// The edit was saved without a change: no call was made.
struct BankAccountUnchanged { };

struct BankTransactionAddResult {
    Result<BankTransaction> result;
};

struct BankTransactionListResult {
    Result<BankTransactionList> result;
};

struct BankAccountCreateResult {
    Result<BankAccount> result;
};

struct BankAccountEditResult {
    Result<BankAccount> result;
};

struct BankAccountDeleteResult {
    Result<BankAccount> result;
};

struct BankTransactionDeleteResult {
    Result<BankTransaction> result;
};

using BankState = std::variant<BankInitial, BankLoading, BankTransactionInvalid, BankAccountCreateInvalid,
    BankAccountEditInvalid, BankAccountUnchanged, BankTransactionAddResult, BankTransactionListResult,
    BankAccountCreateResult, BankAccountEditResult, BankAccountDeleteResult, BankTransactionDeleteResult>;
