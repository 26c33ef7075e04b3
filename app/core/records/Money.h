#pragma once

#include <QtGlobal>
#include <concepts>

// The Toman copy of a Rial value: divided by 10, the remainder dropped toward
// zero (-15 gives -1). C++ integer division already truncates toward zero.
constexpr qint64 tomanOf(qint64 rial)
{
    return rial / 10;
}

// The difference of a debt sum and a claim sum, never negative.
constexpr qint64 sumsDifference(qint64 debtSum, qint64 claimSum)
{
    return debtSum > claimSum ? debtSum - claimSum : claimSum - debtSum;
}

// The status of a book or a party from its sums; every later change of the
// sums recomputes it with this same rule.
template <typename Status>
requires requires
{
    Status::debtor, Status::creditor, Status::clear;
}
constexpr Status statusOfSums(qint64 debtSum, qint64 claimSum)
{
    if (debtSum > claimSum)
        return Status::debtor;
    if (debtSum < claimSum)
        return Status::creditor;
    return Status::clear;
}
