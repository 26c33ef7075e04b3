#pragma once

#include "banking/accounts/BankRemoteDataSource.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/Enums.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

struct BankAccountCreateSubmitted {
    QString name;
    QString balanceText; // as the field shows it
    QString description;
};

struct BankAccountEditSubmitted {
    QString name;
    BankAccount stored;
    QString description;
};

struct BankAccountDeleteRequested {
    QString accountId;
};

struct BankTransactionDeleteRequested {
    QString accountId;
    QString transactionId;
};

struct BankTransactionsRequested {
    QString accountId;
};

// The outcome of one new bank transaction, told once to the form that sent
// it: the stored transaction, or the message that refused the amount or the
// call.
using BankTransactionOutcome = std::function<void(const Result<BankTransaction> &)>;

struct BankTransactionSubmitted {
    QString accountId;
    QString amountText; // as the field shows it
    BankTransactionType direction = BankTransactionType::outcome;
    QString transferType;
    QString description;
    QDateTime date;
    std::optional<QString> imageFile;
    BankTransactionOutcome outcome; // may be empty
};

using BankEvent
    = std::variant<BankAccountCreateSubmitted, BankAccountEditSubmitted, BankAccountDeleteRequested,
        BankTransactionDeleteRequested, BankTransactionsRequested, BankTransactionSubmitted>;
