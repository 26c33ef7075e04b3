#pragma once

#include <QtGlobal>
#include <concepts>
#include <optional>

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

// The Rial value of a Toman amount, or none when it cannot be held.
constexpr std::optional<qint64> rialOf(qint64 toman)
{
    qint64 rial = 0;
    if (__builtin_mul_overflow(toman, qint64(10), &rial))
        return std::nullopt;
    return rial;
}

// Whether the difference of two sums can be held: a reply whose sums lie
// further apart than 64 bits reach cannot be read.
constexpr bool sumsDifferenceFits(qint64 debtSum, qint64 claimSum)
{
    qint64 difference = 0;
    return !__builtin_sub_overflow(
        debtSum > claimSum ? debtSum : claimSum, debtSum > claimSum ? claimSum : debtSum, &difference);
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
