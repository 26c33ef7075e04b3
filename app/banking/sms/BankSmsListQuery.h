#pragma once

#include "banking/sms/BankSms.h"
#include "core/records/Enums.h"

#include <QList>
#include <QString>

// The page's searches and sorts. Each starts from the list it is given (the
// page's whole loaded list) and returns a new one; none narrows a previous
// result.

// The messages whose body holds `query` as typed, or whose amount holds its
// digits (Persian or Arabic-Indic ones read as ASCII); the whole list for a
// query of white space only.
[[nodiscard]] QList<BankSms> searchBankSms(const QList<BankSms> &messages, const QString &query);

struct BankSmsSortResult {
    QList<BankSms> messages;
    QString label;
    // Both switches off and the list in its own order: nothing to show as a chip.
    bool noFilter = false;
};

// Keeps the deposits, the withdrawals, or both (both switches alike), then
// orders them: `newest` keeps the inbox's order, `oldest` reverses it, the
// costs order by the amount.
[[nodiscard]] BankSmsSortResult sortFilterBankSms(
    const QList<BankSms> &messages, BankSmsListSortType sort, bool showDeposits, bool showWithdrawals);

// The chip and sheet text of a sort.
[[nodiscard]] QString bankSmsSortLabel(BankSmsListSortType sort);
