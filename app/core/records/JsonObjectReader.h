#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Reads the members of one JSON object for a record reader. Each getter
// returns a harmless value when the member is missing or of the wrong kind
// and remembers the failure, so a reader reads every field in a row and asks
// ok() once at the end. "Optional" members may be missing or null; when they
// are present they must still hold the stated kind.
class JsonObjectReader {
public:
    // Not an object: the reader fails at once.
    explicit JsonObjectReader(const QJsonValue &value);

    [[nodiscard]] bool ok() const { return m_ok; }

    QString requiredText(QLatin1StringView key);
    qint64 requiredInteger(QLatin1StringView key);
    double requiredNumber(QLatin1StringView key);
    QJsonValue requiredObject(QLatin1StringView key);
    QJsonValue requiredArray(QLatin1StringView key);

    std::optional<QString> optionalText(QLatin1StringView key);
    QString optionalText(QLatin1StringView key, const QString &fallback);
    std::optional<qint64> optionalInteger(QLatin1StringView key);
    qint64 optionalInteger(QLatin1StringView key, qint64 fallback);
    bool optionalBool(QLatin1StringView key, bool fallback);
    // The member when it holds an object; none when it is missing or null.
    std::optional<QJsonValue> optionalObject(QLatin1StringView key);

    // Whatever value stands there as text: a number as its decimal text, a
    // boolean as "true"/"false", nothing (missing or null) as "".
    QString anyAsText(QLatin1StringView key);

    // The member when it is a text, else "": for the directions, where any
    // other value, a missing one included, simply means "out".
    QString textOrEmpty(QLatin1StringView key) const;

    // A required text holding a date: none when the text is not a date.
    std::optional<QDateTime> requiredDateText(QLatin1StringView key);

    // A list member: missing, null or empty gives an empty list; otherwise
    // every element must be an object that T::fromJson accepts.
    template <typename T>
    QList<T> list(QLatin1StringView key)
    {
        return readElements<T>(optionalArray(key), std::identity {});
    }

    template <typename T>
    QList<std::shared_ptr<T>> sharedList(QLatin1StringView key)
    {
        return readElements<T>(optionalArray(key), sharedHolder<T>);
    }

    // A whole array reply of the list calls, every element read by
    // T::fromJson in the array's order; none when it is not an array or any
    // element fails.
    template <typename T>
    static std::optional<QList<T>> readArray(const QJsonValue &value)
    {
        return readWholeArray<T>(value, std::identity {});
    }

    // The same, each element held by shared pointer.
    template <typename T>
    static std::optional<QList<std::shared_ptr<T>>> readSharedArray(const QJsonValue &value)
    {
        return readWholeArray<T>(value, sharedHolder<T>);
    }

private:
    QJsonValue member(QLatin1StringView key) const { return m_object.value(key); }
    static bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }
    static std::optional<qint64> asInteger(const QJsonValue &value);
    QJsonValue optionalArray(QLatin1StringView key);
    void fail() { m_ok = false; }

    template <typename T>
    static std::shared_ptr<T> sharedHolder(T &&value)
    {
        return std::make_shared<T>(std::move(value));
    }

    template <typename Record, typename Wrap>
    using ItemOf = std::remove_cvref_t<std::invoke_result_t<Wrap, Record &&>>;

    template <typename Record, typename Wrap>
    QList<ItemOf<Record, Wrap>> readElements(const QJsonValue &array, Wrap wrap)
    {
        QList<ItemOf<Record, Wrap>> items;
        const QJsonArray elements = array.toArray();
        items.reserve(elements.size());
        for (const QJsonValue &element : elements) {
            std::optional<Record> record = Record::fromJson(element);
            if (!record) {
                fail();
                return {};
            }
            items.append(std::invoke(wrap, std::move(*record)));
        }
        return items;
    }

    template <typename Record, typename Wrap>
    static std::optional<QList<ItemOf<Record, Wrap>>> readWholeArray(const QJsonValue &value, Wrap wrap)
    {
        if (!value.isArray())
            return std::nullopt;
        JsonObjectReader reader { QJsonValue { QJsonObject {} } };
        auto items = reader.readElements<Record>(value, wrap);
        if (!reader.ok())
            return std::nullopt;
        return items;
    }

    QJsonObject m_object;
    bool m_ok = true;
};
