#include "core/records/FastJson.h"

#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <simdjson.h>
#include <sys/mman.h>
#include <type_traits>

namespace dom = simdjson::dom;

struct FastJsonAccess {
    static_assert(std::is_trivially_copyable_v<dom::element>);
    static_assert(sizeof(dom::element) <= sizeof(FastJsonValue::m_element));

    // A value of the document whose shared texts are `texts`.
    static FastJsonValue wrap(const dom::element &element, FastJsonTexts *texts)
    {
        FastJsonValue value;
        std::memcpy(value.m_element.data(), &element, sizeof element);
        value.m_texts = texts;
        value.m_present = true;
        return value;
    }

    static FastJsonTexts *texts(const FastJsonValue &value) { return value.m_texts; }

    // A missing member reads as null, as it does in Qt.
    static dom::element_type type(const FastJsonValue &value)
    {
        return value.m_present ? element(value).type() : dom::element_type::NULL_VALUE;
    }

    // Only for a present value.
    static dom::element element(const FastJsonValue &value)
    {
        dom::element element;
        std::memcpy(static_cast<void *>(&element), value.m_element.data(), sizeof element);
        return element;
    }
};

namespace {

using Type = dom::element_type;

Type typeOf(const FastJsonValue &value)
{
    return FastJsonAccess::type(value);
}

dom::element elementOf(const FastJsonValue &value)
{
    return FastJsonAccess::element(value);
}

// Qt's parser refuses a number that comes out as zero though a digit of it
// is not (1e-400); simdjson takes it as 0. A zero written with a fraction or
// an exponent is the only double that can be such a number: none stands in
// the service's replies, which write a whole number without them, so a
// document holding one is left to Qt's parser.
bool holdsAFractionalZero(const dom::document &document)
{
    constexpr uint64_t payload = 0x00FF'FFFF'FFFF'FFFFULL;
    const uint64_t *tape = document.tape.get();
    const size_t end = size_t(tape[0] & payload);
    for (size_t at = 1; at < end; ++at) {
        switch (char(tape[at] >> 56)) {
        case 'd': {
            double number = 0;
            std::memcpy(&number, &tape[at + 1], sizeof number);
            if (number == 0)
                return true;
            ++at;
            break;
        }
        case 'l':
        case 'u':
            ++at;
            break;
        default:
            break;
        }
    }
    return false;
}

// simdjson's buffers for a long reply are a hundred megabytes written once:
// in large pages they fault a few hundred times, not tens of thousands (on
// a machine where a fault is dear, that is most of the parse).
void preferLargePages(const void *buffer, size_t bytes)
{
    constexpr std::uintptr_t largePage = 2 << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t from = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t to = (start + bytes) & ~(largePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

} // namespace

struct FastJsonDocument::Parsed {
    // The document without the parser that made it: the parser's index of
    // the reply's structure is as large again, and is needed only to parse.
    dom::document document;
    dom::element root;
    // Its keys are views of the parser's copy of the texts.
    FastJsonTexts texts;
};

FastJsonDocument::FastJsonDocument()
    : m_parsed(std::make_unique<Parsed>())
{
}

FastJsonDocument::~FastJsonDocument() = default;

static_assert(FastJsonDocument::padding >= qsizetype(simdjson::SIMDJSON_PADDING));

std::unique_ptr<FastJsonDocument> FastJsonDocument::parse(QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    bytes.resize(size + padding);
    std::memset(bytes.data() + size, 0, size_t(padding));
    std::unique_ptr<FastJsonDocument> document(new FastJsonDocument);
    dom::parser parser;
    // Made ahead of the parse, so that its buffers can be marked first.
    if (parser.allocate(size_t(size)) != simdjson::SUCCESS || !parser.implementation
        || parser.doc.allocate(size_t(size)) != simdjson::SUCCESS) {
        bytes.resize(size);
        return nullptr;
    }
    // The lower bounds of what simdjson holds per byte of the reply: a tape
    // word, five thirds of a byte of text, a structural index.
    preferLargePages(parser.doc.tape.get(), size_t(size) * sizeof(uint64_t));
    preferLargePages(parser.doc.string_buf.get(), size_t(size) * 5 / 3);
    preferLargePages(parser.implementation->structural_indexes.get(), size_t(size) * sizeof(uint32_t));
    const auto parsed
        = parser.parse(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(size), false);
    bytes.resize(size);
    if (parsed.error() != simdjson::SUCCESS || holdsAFractionalZero(parser.doc))
        return nullptr;
    // The elements point at the document object: the root is taken from it
    // where it now lies.
    document->m_parsed->document = std::move(parser.doc);
    document->m_parsed->root = document->m_parsed->document.root();
    return document;
}

FastJsonValue FastJsonDocument::root() const
{
    return FastJsonAccess::wrap(m_parsed->root, &m_parsed->texts);
}

bool FastJson::isObject(const FastJsonValue &value)
{
    return typeOf(value) == Type::OBJECT;
}

FastJsonObject FastJson::object(const FastJsonValue &value)
{
    FastJsonObject object;
    if (!isObject(value))
        return object;
    // Held here: a range over the temporary result would outlive it.
    const dom::object fields = elementOf(value).get_object().value_unsafe();
    for (const dom::key_value_pair field : fields)
        object.m_fields.append(
            { field.key, FastJsonAccess::wrap(field.value, FastJsonAccess::texts(value)) });
    return object;
}

bool FastJson::isAbsent(const FastJsonValue &value)
{
    return typeOf(value) == Type::NULL_VALUE;
}

bool FastJson::isString(const FastJsonValue &value)
{
    return typeOf(value) == Type::STRING;
}

bool FastJson::isBool(const FastJsonValue &value)
{
    return typeOf(value) == Type::BOOL;
}

bool FastJson::isNumber(const FastJsonValue &value)
{
    const Type type = typeOf(value);
    return type == Type::INT64 || type == Type::UINT64 || type == Type::DOUBLE;
}

bool FastJson::isArray(const FastJsonValue &value)
{
    return typeOf(value) == Type::ARRAY;
}

QString FastJson::text(const FastJsonValue &value)
{
    if (!isString(value))
        return {};
    const std::string_view text = elementOf(value).get_string().value_unsafe();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString FastJson::sharedText(const FastJsonValue &value)
{
    FastJsonTexts *texts = FastJsonAccess::texts(value);
    if (!isString(value) || !texts)
        return text(value);
    const std::string_view bytes = elementOf(value).get_string().value_unsafe();
    const QByteArrayView key(bytes.data(), qsizetype(bytes.size()));
    if (const auto known = texts->constFind(key); known != texts->cend())
        return *known;
    return *texts->insert(key, QString::fromUtf8(key));
}

bool FastJson::boolean(const FastJsonValue &value)
{
    return isBool(value) && elementOf(value).get_bool().value_unsafe();
}

double FastJson::number(const FastJsonValue &value)
{
    switch (typeOf(value)) {
    case Type::INT64:
        return double(elementOf(value).get_int64().value_unsafe());
    case Type::UINT64:
        return double(elementOf(value).get_uint64().value_unsafe());
    case Type::DOUBLE:
        return elementOf(value).get_double().value_unsafe();
    default:
        return 0;
    }
}

std::optional<qint64> FastJson::integer(const FastJsonValue &value)
{
    switch (typeOf(value)) {
    case Type::INT64:
        return qint64(elementOf(value).get_int64().value_unsafe());
    case Type::DOUBLE: {
        // Whole and within 64 bits, as QJsonValue::toInteger takes it.
        const double number = elementOf(value).get_double().value_unsafe();
        if (std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63)
            return qint64(number);
        return std::nullopt;
    }
    default:
        // UINT64 holds only numbers from 2^63 up: beyond a qint64.
        return std::nullopt;
    }
}

QString FastJson::otherAsText(const FastJsonValue &value)
{
    // An object or an array has no text, as in QVariant.
    return isNumber(value) ? QVariant(number(value)).toString() : QString();
}

qsizetype FastJson::size(const FastJsonValue &array)
{
    return isArray(array) ? qsizetype(elementOf(array).get_array().value_unsafe().size()) : 0;
}

bool FastJson::eachElement(
    const FastJsonValue &array, bool (*visit)(void *context, const FastJsonValue &element), void *context)
{
    if (!isArray(array))
        return true;
    const dom::array elements = elementOf(array).get_array().value_unsafe();
    for (const dom::element element : elements) {
        if (!visit(context, FastJsonAccess::wrap(element, FastJsonAccess::texts(array))))
            return false;
    }
    return true;
}
