#pragma once

#include <QDateTime>
#include <memory>
#include <optional>

// Sorting by date, newest first, for records whose date may be missing (an
// entry whose date text did not parse). Undated records go after every dated
// one and compare equal among themselves, so the order stays a strict weak
// ordering; use std::stable_sort to keep their relative order.
inline bool isNewerDate(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (!a || !b)
        return a.has_value() && !b.has_value();
    return *a > *b;
}

inline bool isNewerDate(const QDateTime &a, const QDateTime &b)
{
    return a > b;
}

// For records with a `date` member, held by value or by pointer.
template <typename T>
bool compareByDateNewestFirst(const T &a, const T &b)
{
    if constexpr (requires { a->date; })
        return isNewerDate(a->date, b->date);
    else
        return isNewerDate(a.date, b.date);
}
