#pragma once

#include "banking/sms/BankSms.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

struct BankSmsPageOpened { };

struct ReadSmsRequested { };

struct BankSmsLoadRequested { };

// The messages ticked in the senders sheet, one per sender.
struct SmsSendersSubmitted {
    QList<BankSms> messages;
};

// The message an entry was recorded from, and that entry (none when the
// form closed without one).
struct BankSmsRegisterRequested {
    BankSms sms;
    std::optional<BookTransaction> transaction;
};

struct BankSmsSearchChanged {
    QList<BankSms> messages;
    QString query;
};

struct BankSmsSortFilterChanged {
    BankSmsListSortType sort = BankSmsListSortType::newest;
    bool showDeposits = false;
    bool showWithdrawals = false;
    QList<BankSms> messages;
};

using BankSmsEvent = std::variant<BankSmsPageOpened, ReadSmsRequested, BankSmsLoadRequested,
    SmsSendersSubmitted, BankSmsRegisterRequested, BankSmsSearchChanged, BankSmsSortFilterChanged>;
