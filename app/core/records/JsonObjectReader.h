#pragma once

#include "core/records/WireDate.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Reads the members of one JSON object for a record reader. Each getter
// returns a harmless value when the member is missing or of the wrong kind
// and remembers the failure, so a reader reads every field in a row and asks
// ok() once at the end. "Optional" members may be missing or null; when they
// are present they must still hold the stated kind.
//
// `Json` is where the values come from: Qt's JSON classes (`QtJson`), or the
// faster parser the user fetch's long reply is read with (`FastJson`). The
// rules above are written once, here, so both read a reply alike.
template <typename Json>
class BasicObjectReader {
public:
    using Value = typename Json::Value;
    // Whether `requiredSharedText` gives equal texts one string.
    static constexpr bool sharesTexts = Json::sharesTexts;

    // Not an object: the reader fails at once.
    explicit BasicObjectReader(const Value &value)
        : m_object(Json::object(value))
        , m_ok(Json::isObject(value))
    {
    }

    [[nodiscard]] bool ok() const { return m_ok; }

    QString requiredText(QLatin1StringView key) { return Json::text(requiredOfKind(key, &Json::isString)); }

    // A text many records repeat (the id of the record they belong to):
    // where the source can, equal texts share one string.
    QString requiredSharedText(QLatin1StringView key)
    {
        return Json::sharedText(requiredOfKind(key, &Json::isString));
    }

    qint64 requiredInteger(QLatin1StringView key)
    {
        const std::optional<qint64> value = Json::integer(member(key));
        if (!value)
            fail();
        return value.value_or(0);
    }

    double requiredNumber(QLatin1StringView key)
    {
        return Json::number(requiredOfKind(key, &Json::isNumber));
    }

    Value requiredObject(QLatin1StringView key) { return requiredOfKind(key, &Json::isObject); }

    Value requiredArray(QLatin1StringView key) { return requiredOfKind(key, &Json::isArray); }

    std::optional<QString> optionalText(QLatin1StringView key)
    {
        const Value value = member(key);
        if (Json::isAbsent(value))
            return std::nullopt;
        if (!Json::isString(value)) {
            fail();
            return std::nullopt;
        }
        return Json::text(value);
    }

    QString optionalText(QLatin1StringView key, const QString &fallback)
    {
        return optionalText(key).value_or(fallback);
    }

    std::optional<qint64> optionalInteger(QLatin1StringView key)
    {
        const Value value = member(key);
        if (Json::isAbsent(value))
            return std::nullopt;
        const std::optional<qint64> whole = Json::integer(value);
        if (!whole)
            fail();
        return whole;
    }

    qint64 optionalInteger(QLatin1StringView key, qint64 fallback)
    {
        return optionalInteger(key).value_or(fallback);
    }

    bool optionalBool(QLatin1StringView key, bool fallback)
    {
        const Value value = member(key);
        if (Json::isAbsent(value))
            return fallback;
        if (!Json::isBool(value)) {
            fail();
            return fallback;
        }
        return Json::boolean(value);
    }

    // The member when it holds an object; none when it is missing or null.
    std::optional<Value> optionalObject(QLatin1StringView key)
    {
        return optionalOfKind(key, &Json::isObject);
    }

    // Whatever value stands there as text: a number as its decimal text, a
    // boolean as "true"/"false", nothing (missing or null) as "".
    QString anyAsText(QLatin1StringView key)
    {
        const Value value = member(key);
        if (Json::isAbsent(value))
            return {};
        if (Json::isString(value))
            return Json::text(value);
        if (Json::isBool(value))
            return Json::boolean(value) ? QStringLiteral("true") : QStringLiteral("false");
        if (const std::optional<qint64> whole = Json::integer(value))
            return QString::number(*whole);
        return Json::otherAsText(value);
    }

    // The member when it is a text, else "": for the directions, where any
    // other value, a missing one included, simply means "out".
    QString textOrEmpty(QLatin1StringView key) const { return Json::text(member(key)); }

    // A required text holding a date: none when the text is not a date.
    std::optional<QDateTime> requiredDateText(QLatin1StringView key)
    {
        const Value value = member(key);
        if (!Json::isString(value)) {
            fail();
            return std::nullopt;
        }
        return WireDate::read(Json::text(value));
    }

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
        return readSharedElements<T>(optionalArray(key));
    }

    // A whole array reply of the list calls, every element read by
    // T::fromJson in the array's order; none when it is not an array or any
    // element fails.
    template <typename T>
    static std::optional<QList<T>> readArray(const Value &value)
    {
        return readWholeArray<T>(value, std::identity {});
    }

    // The same, each element held by shared pointer.
    template <typename T>
    static std::optional<QList<std::shared_ptr<T>>> readSharedArray(const Value &value)
    {
        if (!Json::isArray(value))
            return std::nullopt;
        BasicObjectReader reader { Json::emptyObject() };
        auto items = reader.template readSharedElements<T>(value);
        if (!reader.ok())
            return std::nullopt;
        return items;
    }

private:
    Value member(QLatin1StringView key) const { return Json::member(m_object, key); }
    void fail() { m_ok = false; }

    // A member that must be of one kind; whatever stands there otherwise.
    Value requiredOfKind(QLatin1StringView key, bool (*isKind)(const Value &))
    {
        Value value = member(key);
        if (!isKind(value))
            fail();
        return value;
    }

    // A member of one kind or none: missing and null read as none, any other
    // kind fails.
    std::optional<Value> optionalOfKind(QLatin1StringView key, bool (*isKind)(const Value &))
    {
        Value value = member(key);
        if (Json::isAbsent(value))
            return std::nullopt;
        if (!isKind(value)) {
            fail();
            return std::nullopt;
        }
        return value;
    }

    // An array member or none, for the lists: missing and null read as empty.
    std::optional<Value> optionalArray(QLatin1StringView key) { return optionalOfKind(key, &Json::isArray); }

    template <typename Record, typename Wrap>
    using ItemOf = std::remove_cvref_t<std::invoke_result_t<Wrap, Record &&>>;

    template <typename Record, typename Wrap>
    QList<ItemOf<Record, Wrap>> readElements(const std::optional<Value> &array, Wrap wrap)
    {
        QList<ItemOf<Record, Wrap>> items;
        if (!array)
            return items;
        items.reserve(Json::size(*array));
        const bool whole = Json::forEachElement(*array, [&](const Value &element) {
            std::optional<Record> record = Record::fromJson(element);
            if (!record)
                return false;
            items.append(std::invoke(wrap, std::move(*record)));
            return true;
        });
        if (!whole) {
            fail();
            return {};
        }
        return items;
    }

    // The records of a list held by shared pointer, made in one block that
    // they share: a long book's hundred thousand entries are one allocation,
    // not one each. The block goes when its last record is let go.
    template <typename Record>
    QList<std::shared_ptr<Record>> readSharedElements(const std::optional<Value> &array)
    {
        if (!array)
            return {};
        auto block = std::make_shared<std::vector<Record>>();
        block->reserve(size_t(Json::size(*array)));
        return readElements<Record>(array, [&block](Record &&record) {
            // Never beyond the room reserved: the records already handed out
            // point into the block.
            if (block->size() == block->capacity())
                return std::make_shared<Record>(std::move(record));
            block->push_back(std::move(record));
            return std::shared_ptr<Record>(block, &block->back());
        });
    }

    template <typename Record, typename Wrap>
    static std::optional<QList<ItemOf<Record, Wrap>>> readWholeArray(const Value &value, Wrap wrap)
    {
        if (!Json::isArray(value))
            return std::nullopt;
        BasicObjectReader reader { Json::emptyObject() };
        auto items = reader.template readElements<Record>(value, wrap);
        if (!reader.ok())
            return std::nullopt;
        return items;
    }

    typename Json::Object m_object;
    bool m_ok = true;
};

// Values as Qt's JSON classes hold them.
struct QtJson {
    using Value = QJsonValue;
    using Object = QJsonObject;

    static bool isObject(const QJsonValue &value) { return value.isObject(); }
    static QJsonObject object(const QJsonValue &value) { return value.toObject(); }
    static QJsonValue emptyObject() { return QJsonObject {}; }
    static QJsonValue member(const QJsonObject &object, QLatin1StringView key) { return object.value(key); }

    static bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }
    static bool isString(const QJsonValue &value) { return value.isString(); }
    static bool isBool(const QJsonValue &value) { return value.isBool(); }
    static bool isNumber(const QJsonValue &value) { return value.isDouble(); }
    static bool isArray(const QJsonValue &value) { return value.isArray(); }

    // The text; "" for any other kind.
    static QString text(const QJsonValue &value) { return value.toString(); }
    // Qt's values make a string each, whatever is asked of them.
    static constexpr bool sharesTexts = false;
    static QString sharedText(const QJsonValue &value) { return value.toString(); }
    static bool boolean(const QJsonValue &value) { return value.toBool(); }
    static double number(const QJsonValue &value) { return value.toDouble(); }
    // A number that is whole and fits in 64 bits; none for anything else.
    static std::optional<qint64> integer(const QJsonValue &value);
    // A number that is not whole, as QVariant writes it.
    static QString otherAsText(const QJsonValue &value);

    static qsizetype size(const QJsonValue &array) { return array.toArray().size(); }
    // Calls `visit` with each element in order until it answers false;
    // whether every element was visited.
    template <typename Visit>
    static bool forEachElement(const QJsonValue &array, Visit &&visit)
    {
        const QJsonArray elements = array.toArray();
        for (const QJsonValue &element : elements) {
            if (!visit(element))
                return false;
        }
        return true;
    }
};

using JsonObjectReader = BasicObjectReader<QtJson>;
