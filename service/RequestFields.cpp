#include "RequestFields.h"

#include "ApiException.h"
#include "text/VisibleText.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// Whole numbers beyond this are refused: a double holds them exactly, and
// no sum of the ledger can be pushed past what qint64 holds by one value.
constexpr double largestWhole = 1e15;

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > largestWhole)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// A number in a form as the app writes one: ASCII digits with a leading
// minus, a point and an exponent, and nothing else, not even a blank or a
// plus sign around them. Qt's conversions take what they can and stop at a
// NUL ("5\0" as 5), or pass over blanks, so anything else is refused first.
bool plainNumberText(const QString &text)
{
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?")));
    return plain.match(text).hasMatch();
}

// The most values a JSON body may hold; the app's hold a few dozen. Parsed,
// each costs a hundred bytes or so, some a thousand times their text.
constexpr qsizetype maxJsonValues = 10000;

// How many values a JSON text holds at most (its commas, colons and opening
// brackets outside strings, and one), counted up to just past `enough`
// without building anything.
qsizetype jsonValues(std::string_view json, qsizetype enough)
{
    qsizetype values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < json.size() && values <= enough; ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ',' || c == ':' || c == '[' || c == '{') {
            ++values;
        }
    }
    return values;
}

[[noreturn]] void invalidBody()
{
    throw ApiException(400, QStringLiteral("محتوای درخواست معتبر نیست"));
}

std::optional<qint64> wholeNumber(const QString &text)
{
    if (!plainNumberText(text))
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || std::fabs(static_cast<double>(number)) > largestWhole)
        return std::nullopt;
    return number;
}

} // namespace

void RequestFields::missing(const QString &key)
{
    throw ApiException(400, QStringLiteral("مقدار «%1» ارسال نشده است").arg(key));
}

void RequestFields::invalid(const QString &key)
{
    throw ApiException(400, QStringLiteral("مقدار «%1» معتبر نیست").arg(key));
}

void RequestFields::tooLong(const QString &key)
{
    throw ApiException(400, QStringLiteral("مقدار «%1» بیش از حد طولانی است").arg(key));
}

void RequestFields::requirePositive(double value, const QString &message)
{
    if (!(value > 0))
        throw ApiException(400, message);
}

double RequestFields::movedQuantity(double quantity)
{
    if (!(quantity >= quantityStep && quantity <= largestQuantity))
        throw ApiException(400, QStringLiteral("مقدار معتبر نیست"));
    return toHundredth(quantity);
}

double RequestFields::openingQuantity(double quantity)
{
    return quantity == 0 ? 0 : movedQuantity(quantity);
}

double RequestFields::toHundredth(double quantity)
{
    return std::round(quantity * 100) / 100;
}

namespace {

// A lone surrogate reads as U+FFFD.
constexpr char32_t replacement = 0xFFFD;

// The code point starting at `i`, which moves past it.
char32_t nextCodePoint(const QString &text, qsizetype &i)
{
    const QChar c = text.at(i++);
    if (c.isHighSurrogate() && i < text.size() && text.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i++));
    return c.isSurrogate() ? replacement : c.unicode();
}

// The code point ending before `i`, which moves to its start.
char32_t previousCodePoint(const QString &text, qsizetype &i)
{
    const QChar c = text.at(--i);
    if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) {
        --i;
        return QChar::surrogateToUcs4(text.at(i), c);
    }
    return c.isSurrogate() ? replacement : c.unicode();
}

// What a code point of a typed text becomes: a line break stays in a
// multi-line text and is a blank in one line, as is a tab; other controls
// go (none).
std::optional<char32_t> typedForm(char32_t c, bool multiLine)
{
    const QChar::Category category = QChar::category(c);
    if (multiLine && c == '\n')
        return c;
    if (c == '\n' || c == '\t' || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
        return U' ';
    if (category == QChar::Other_Control)
        return std::nullopt;
    return c;
}

// The cleaned text (see RequestFields::clean), or none as soon as it is
// known to be longer than `maxLength` UTF-16 units. Read in place, never
// widened or copied whole: a text of megabytes costs no more than its cap
// before it is refused.
std::optional<QString> cleanedWithin(const QString &text, bool multiLine, qsizetype maxLength)
{
    const auto shows = [multiLine](char32_t c) {
        const auto form = typedForm(c, multiLine);
        return form && !VisibleText::drawsNothing(*form);
    };
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype next = begin;
        if (shows(nextCodePoint(text, next)))
            break;
        begin = next;
    }
    qsizetype end = text.size();
    while (end > begin) {
        qsizetype previous = end;
        if (shows(previousCodePoint(text, previous)))
            break;
        end = previous;
    }
    QString cleaned;
    bool standsAlone = false; // something besides marks with nothing to sit on
    for (qsizetype i = begin; i < end;) {
        const auto form = typedForm(nextCodePoint(text, i), multiLine);
        if (!form)
            continue;
        standsAlone = standsAlone || !(VisibleText::drawsNothing(*form) || VisibleText::combining(*form));
        if (QChar::requiresSurrogates(*form)) {
            cleaned.append(QChar(QChar::highSurrogate(*form)));
            cleaned.append(QChar(QChar::lowSurrogate(*form)));
        } else {
            cleaned.append(QChar(*form));
        }
        if (cleaned.size() > maxLength)
            return std::nullopt;
    }
    if (!standsAlone)
        return QString();
    return cleaned;
}

} // namespace

QString RequestFields::clean(const QString &text, bool multiLine)
{
    return *cleanedWithin(text, multiLine, std::numeric_limits<qsizetype>::max());
}

QString RequestFields::typed(const QString &key, const QString &text, qsizetype maxLength, bool multiLine)
{
    auto cleaned = cleanedWithin(text, multiLine, maxLength);
    if (!cleaned)
        tooLong(key);
    return *std::move(cleaned);
}

std::optional<QString> RequestFields::optionalTypedText(
    const QString &key, qsizetype maxLength, bool multiLine) const
{
    const auto found = optionalText(key);
    if (!found)
        return std::nullopt;
    QString text = typed(key, *found, maxLength, multiLine);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString RequestFields::requiredTypedText(
    const QString &key, qsizetype maxLength, const QString &blankMessage, bool multiLine) const
{
    QString text = typed(key, this->text(key), maxLength, multiLine);
    if (text.isEmpty())
        throw ApiException(400, blankMessage);
    return text;
}

RequestFields RequestFields::fromRequest(const httplib::Request &request)
{
    RequestFields fields;
    fields.m_request = &request;
    if (request.is_multipart_form_data()) {
        fields.m_multipart = true;
        return fields;
    }
    // No body at all reads as no keys: the calls that need some say which.
    if (request.body.empty())
        return fields;
    // What parsing makes is bounded before it is made.
    if (jsonValues(request.body, maxJsonValues) > maxJsonValues)
        invalidBody();
    QJsonParseError error {};
    // Read where it lies: a copy of a large body would only double it.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(request.body.data(), static_cast<qsizetype>(request.body.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        invalidBody();
    fields.m_json = document.object();
    return fields;
}

std::optional<QJsonValue> RequestFields::value(const QString &key) const
{
    if (m_multipart) {
        const auto bytes = formBytes(key);
        if (!bytes)
            return std::nullopt;
        return QJsonValue(QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size())));
    }
    const QJsonValue found = m_json.value(key);
    if (found.isUndefined() || found.isNull())
        return std::nullopt;
    return found;
}

QString RequestFields::text(const QString &key) const
{
    const auto found = optionalText(key);
    if (!found)
        missing(key);
    return *found;
}

std::optional<QString> RequestFields::optionalText(const QString &key) const
{
    const auto found = value(key);
    if (!found)
        return std::nullopt;
    if (!found->isString())
        invalid(key);
    return found->toString();
}

std::optional<qint64> RequestFields::optionalInteger(const QString &key) const
{
    const auto found = value(key);
    if (!found)
        return std::nullopt;
    const auto number = m_multipart ? wholeNumber(found->toString()) : wholeNumber(*found);
    if (!number)
        invalid(key);
    return number;
}

qint64 RequestFields::integer(const QString &key) const
{
    const auto found = optionalInteger(key);
    if (!found)
        missing(key);
    return *found;
}

std::optional<double> RequestFields::optionalNumber(const QString &key) const
{
    const auto found = value(key);
    if (!found)
        return std::nullopt;
    double number = 0;
    if (m_multipart) {
        bool ok = false;
        const QString text = found->toString();
        number = text.toDouble(&ok);
        if (!ok || !plainNumberText(text))
            invalid(key);
    } else {
        if (!found->isDouble())
            invalid(key);
        number = found->toDouble();
    }
    if (!std::isfinite(number) || std::fabs(number) > largestWhole)
        invalid(key);
    return number;
}

double RequestFields::number(const QString &key) const
{
    const auto found = optionalNumber(key);
    if (!found)
        missing(key);
    return *found;
}

bool RequestFields::flag(const QString &key) const
{
    const auto found = value(key);
    if (!found)
        return false;
    if (m_multipart) {
        const QString text = found->toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        invalid(key);
    }
    if (!found->isBool())
        invalid(key);
    return found->toBool();
}

std::optional<std::string_view> RequestFields::formBytes(const QString &key) const
{
    if (!m_multipart)
        return std::nullopt;
    // Looked up where it lies: httplib's own lookup copies the part.
    const auto part = m_request->files.find(key.toStdString());
    if (part == m_request->files.end() || !part->second.filename.empty() || part->second.content.empty())
        return std::nullopt;
    return std::string_view(part->second.content);
}

const httplib::MultipartFormData *RequestFields::file(const QString &key) const
{
    if (!m_multipart)
        return nullptr;
    const auto range = m_request->files.equal_range(key.toStdString());
    for (auto it = range.first; it != range.second; ++it) {
        if (!it->second.filename.empty() && !it->second.content.empty())
            return &it->second;
    }
    return nullptr;
}
