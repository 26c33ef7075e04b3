/*
 * Derives the lists the page shows from a loaded list, without changing the input. Searching
 * matches body text or amount digits; sorting first filters by direction, then orders what is left
 * and reports the label and whether any choice is in effect.
 */
#include "banking/sms/BankSmsListQuery.h"

#include "core/format/PersianFormat.h"
#include "core/format/WholeNumber.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QList<BankSms> searchBankSms(const QList<BankSms> &messages, const QString &query)
{
    if (query.trimmed().isEmpty())
        return messages;
    const QString digits = toEnglishDigits(query);
    QList<BankSms> found;
    for (const BankSms &sms : messages) {
        QString amount = sms.amount;
        // Without its commas an amount of "1,500" is found by the query 1500, and also by 50,
        // since any run of digits matches.
        amount.remove(u',');
        if (sms.body.contains(query) || amount.contains(digits))
            found.append(sms);
    }
    return found;
}

QString bankSmsSortLabel(BankSmsListSortType sort)
{
    switch (sort) {
    case BankSmsListSortType::newest:
        return u"جدیدترین"_s;
    case BankSmsListSortType::oldest:
        return u"قدیمی ترین"_s;
    case BankSmsListSortType::lowestCost:
        return u"کمترین مبلغ"_s;
    case BankSmsListSortType::highestCost:
        return u"بیشترین مبلغ"_s;
    }
    // Reached only by a value outside the enumerators.
    return {};
}

BankSmsSortResult sortFilterBankSms(
    const QList<BankSms> &messages, BankSmsListSortType sort, bool showDeposits, bool showWithdrawals)
{
    BankSmsSortResult result;
    // Both on and both off each keep the whole list. Only both off can set noFilter below, so both
    // on with `newest` gives the same messages but noFilter false.
    if (showDeposits == showWithdrawals) {
        result.messages = messages;
    } else {
        const BankSmsIOType kept = showDeposits ? BankSmsIOType::income : BankSmsIOType::outcome;
        std::ranges::copy_if(messages, std::back_inserter(result.messages),
            [kept](const BankSms &s) { return s.direction == kept; });
    }
    result.noFilter = !showDeposits && !showWithdrawals && sort == BankSmsListSortType::newest;
    result.label = bankSmsSortLabel(sort);

    // An amount that does not read counts as 0; equal amounts keep their order.
    const auto amountOf = [](const BankSms &s) { return parseWholeNumber(s.amount).value_or(0); };
    switch (sort) {
    case BankSmsListSortType::newest:
        break;
    case BankSmsListSortType::oldest:
        std::ranges::reverse(result.messages);
        break;
    case BankSmsListSortType::lowestCost:
        std::ranges::stable_sort(result.messages, std::less {}, amountOf);
        break;
    case BankSmsListSortType::highestCost:
        // Sorting with greater, not reversing the ascending order, is what keeps ties in place.
        // Values compare as numbers: 1000 comes before 900, which text order would turn round.
        std::ranges::stable_sort(result.messages, std::greater {}, amountOf);
        break;
    }
    return result;
}
