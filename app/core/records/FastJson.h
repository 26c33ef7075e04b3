#pragma once

#include "core/records/JsonObjectReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVarLengthArray>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

// The user fetch's reply is tens of megabytes in a long book. Qt's JSON
// classes copy every text of it twice on the way to the records; simdjson
// reads it into a compact tape, and the records take their texts straight
// from there. Only this pair of classes and its source know simdjson.

// The texts of one document made into strings for `FastJson::sharedText`,
// by their bytes in the document.
using FastJsonTexts = QHash<QByteArrayView, QString>;

// One value of a parsed document, or none (a missing member). It points into
// its document, which must outlive it.
class FastJsonValue {
public:
    FastJsonValue() = default;

private:
    friend struct FastJsonAccess;
    // simdjson's element (a document pointer and a tape position), kept as
    // bytes so that this header need not include simdjson.
    alignas(void *) std::array<std::byte, 2 * sizeof(void *)> m_element {};
    FastJsonTexts *m_texts = nullptr;
    bool m_present = false;
};

// The members of one object, gathered in one pass: a record asks for each
// of its fields by name, and a walk of simdjson's tape per field would cost
// a record's fields squared.
class FastJsonObject {
private:
    friend struct FastJsonAccess;
    friend struct FastJson;
    struct Field {
        std::string_view key;
        FastJsonValue value;
    };
    QVarLengthArray<Field, 24> m_fields;
};

// A reply parsed with simdjson.
class FastJsonDocument {
public:
    // None when simdjson refuses the bytes, and also when Qt's parser would
    // refuse something simdjson takes (a number so small it reads as zero),
    // so that a caller falling back to Qt's parser refuses exactly what Qt
    // alone would. `bytes` gets the parser's padding appended for the parse:
    // in place when it has room for it (see padding), else in a copy.
    static std::unique_ptr<FastJsonDocument> parse(QByteArray &bytes);
    // The bytes the parser reads past the end of a document: a reply read
    // into a buffer with this much room beyond it is parsed where it lies.
    static constexpr qsizetype padding = 64;
    ~FastJsonDocument();
    FastJsonDocument(const FastJsonDocument &) = delete;
    FastJsonDocument &operator=(const FastJsonDocument &) = delete;

    [[nodiscard]] FastJsonValue root() const;

private:
    FastJsonDocument();
    struct Parsed;
    std::unique_ptr<Parsed> m_parsed;
};

// The values of a FastJsonDocument, for BasicObjectReader. Each answers as
// QtJson does for the same JSON text: the last of two members of one name
// wins, a whole number with a fraction or exponent is still whole, a number
// beyond 64 bits is no integer.
struct FastJson {
    using Value = FastJsonValue;
    using Object = FastJsonObject;

    static bool isObject(const FastJsonValue &value);
    // No members when the value is no object.
    static FastJsonObject object(const FastJsonValue &value);
    static FastJsonValue member(const FastJsonObject &object, QLatin1StringView key)
    {
        const std::string_view wanted(key.data(), size_t(key.size()));
        // Of two members of one name, Qt keeps the last.
        for (auto field = object.m_fields.crbegin(); field != object.m_fields.crend(); ++field) {
            if (field->key == wanted)
                return field->value;
        }
        return {};
    }

    static bool isAbsent(const FastJsonValue &value);
    static bool isString(const FastJsonValue &value);
    static bool isBool(const FastJsonValue &value);
    static bool isNumber(const FastJsonValue &value);
    static bool isArray(const FastJsonValue &value);

    static QString text(const FastJsonValue &value);
    // The text, one string for equal texts of the document: the entries of
    // a long book name their book and parties in as many copies.
    static QString sharedText(const FastJsonValue &value);
    static constexpr bool sharesTexts = true;
    static bool boolean(const FastJsonValue &value);
    static double number(const FastJsonValue &value);
    static std::optional<qint64> integer(const FastJsonValue &value);
    static QString otherAsText(const FastJsonValue &value);

    static qsizetype size(const FastJsonValue &array);
    template <typename Visit>
    static bool forEachElement(const FastJsonValue &array, Visit &&visit)
    {
        using VisitType = std::remove_reference_t<Visit>;
        return eachElement(
            array,
            [](void *context, const FastJsonValue &element) {
                return (*static_cast<VisitType *>(context))(element);
            },
            &visit);
    }

private:
    static bool eachElement(const FastJsonValue &array,
        bool (*visit)(void *context, const FastJsonValue &element), void *context);
};

using FastObjectReader = BasicObjectReader<FastJson>;
