#pragma once

#include <QVariant>
#include <optional>

// An optional field as QML reads it: undefined when there is none.
template <typename T>
QVariant optionalVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
