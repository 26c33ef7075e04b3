#include "core/records/JsonObjectReader.h"

#include "core/records/WireDate.h"

JsonObjectReader::JsonObjectReader(const QJsonValue &value)
    : m_object(value.toObject())
    , m_ok(value.isObject())
{
}

std::optional<qint64> JsonObjectReader::asInteger(const QJsonValue &value)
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

QString JsonObjectReader::requiredText(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (!value.isString())
        fail();
    return value.toString();
}

qint64 JsonObjectReader::requiredInteger(QLatin1StringView key)
{
    const std::optional<qint64> value = asInteger(member(key));
    if (!value)
        fail();
    return value.value_or(0);
}

double JsonObjectReader::requiredNumber(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (!value.isDouble())
        fail();
    return value.toDouble();
}

QJsonValue JsonObjectReader::requiredObject(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (!value.isObject())
        fail();
    return value;
}

QJsonValue JsonObjectReader::requiredArray(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (!value.isArray())
        fail();
    return value;
}

std::optional<QString> JsonObjectReader::optionalText(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString()) {
        fail();
        return std::nullopt;
    }
    return value.toString();
}

QString JsonObjectReader::optionalText(QLatin1StringView key, const QString &fallback)
{
    return optionalText(key).value_or(fallback);
}

std::optional<qint64> JsonObjectReader::optionalInteger(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (isAbsent(value))
        return std::nullopt;
    const std::optional<qint64> whole = asInteger(value);
    if (!whole)
        fail();
    return whole;
}

qint64 JsonObjectReader::optionalInteger(QLatin1StringView key, qint64 fallback)
{
    return optionalInteger(key).value_or(fallback);
}

bool JsonObjectReader::optionalBool(QLatin1StringView key, bool fallback)
{
    const QJsonValue value = member(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isBool()) {
        fail();
        return fallback;
    }
    return value.toBool();
}

std::optional<QJsonValue> JsonObjectReader::optionalObject(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject()) {
        fail();
        return std::nullopt;
    }
    return value;
}

QString JsonObjectReader::anyAsText(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (isAbsent(value))
        return {};
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (const std::optional<qint64> whole = asInteger(value))
        return QString::number(*whole);
    return value.toVariant().toString();
}

QString JsonObjectReader::textOrEmpty(QLatin1StringView key) const
{
    return member(key).toString();
}

std::optional<QDateTime> JsonObjectReader::requiredDateText(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (!value.isString()) {
        fail();
        return std::nullopt;
    }
    return WireDate::read(value.toString());
}

QJsonValue JsonObjectReader::optionalArray(QLatin1StringView key)
{
    const QJsonValue value = member(key);
    if (isAbsent(value))
        return QJsonArray {};
    if (!value.isArray()) {
        fail();
        return QJsonArray {};
    }
    return value;
}
