#pragma once

#include "banking/sms/BankSms.h"
#include "core/controller/BusyState.h"
#include "core/records/Enums.h"

#include <QList>
#include <QString>
#include <variant>

struct BankSmsInitial { };

// Reading and parsing under way.
struct BankSmsLoading : BusyState { };

// The inbox or the local database failed during a load: the load ends here,
// so that nothing keeps waiting for it.
struct BankSmsLoadFailed {
    QString reason;
};

struct SmsPrivacyNoteDue { };

struct SmsPermissionGranted { };

struct SmsPermissionDenied { };

// Denied for good: only the system settings can grant it now.
struct SmsPermissionBlocked { };

// This device offers no permission service to ask, or asking failed: the
// messages cannot be read here.
struct SmsReadingUnavailable { };

// No sender chosen yet: every parsed message, for the senders sheet.
struct SmsSendersNeeded {
    QList<BankSms> messages;
};

// The chosen senders' messages, the recorded ones marked.
struct BankSmsLoaded {
    QList<BankSms> messages;
};

// A link from this message to a new entry was just stored.
struct BankSmsRegistered {
    BankSms sms;
};

struct BankSmsSearchResult {
    QList<BankSms> messages;
};

struct BankSmsSorted {
    QList<BankSms> messages;
    bool showDeposits = false;
    bool showWithdrawals = false;
    QString label;
    BankSmsListSortType sort = BankSmsListSortType::newest;
    bool noFilter = false;
};

using BankSmsState = std::variant<BankSmsInitial, BankSmsLoading, BankSmsLoadFailed, SmsPrivacyNoteDue,
    SmsPermissionGranted, SmsPermissionDenied, SmsPermissionBlocked, SmsReadingUnavailable, SmsSendersNeeded,
    BankSmsLoaded, BankSmsRegistered, BankSmsSearchResult, BankSmsSorted>;
