#include "core/records/JsonObjectReader.h"

#include <QVariant>

std::optional<qint64> QtJson::integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger answers its default for a number that is not whole, so a
    // second default tells a real 0 from a refusal.
    const qint64 whole = value.toInteger(1);
    if (whole == 1 && value.toInteger(0) != 1)
        return std::nullopt;
    return whole;
}

QString QtJson::otherAsText(const QJsonValue &value)
{
    return value.toVariant().toString();
}
