#include "RequestFields.h"

#include "ApiException.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>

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

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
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

void RequestFields::requirePositive(double value, const QString &message)
{
    if (!(value > 0))
        throw ApiException(400, message);
}

void RequestFields::requireMovedQuantity(double quantity)
{
    if (!(quantity >= quantityStep))
        throw ApiException(400, QStringLiteral("مقدار معتبر نیست"));
}

QString RequestFields::clean(const QString &text, bool multiLine)
{
    // Letters and marks that draw nothing count as blank too, and so does
    // the stand-in for an embedded object, which no text here carries.
    static const QList<uint> blankLooking { 0x034F, 0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0, 0xFFFC };
    const auto invisible = [](uint c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Other_Control || category == QChar::Other_Format || QChar::isSpace(c)
            || blankLooking.contains(c);
    };
    const auto combining = [](uint c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing;
    };
    QList<uint> kept;
    for (const uint c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool lineBreak
            = c == '\n' || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        if (multiLine && c == '\n')
            kept.append(c);
        else if (lineBreak || c == '\t')
            kept.append(' ');
        else if (category != QChar::Other_Control)
            kept.append(c);
    }
    qsizetype begin = 0;
    qsizetype end = kept.size();
    while (begin < end && invisible(kept[begin]))
        ++begin;
    while (end > begin && invisible(kept[end - 1]))
        --end;
    if (std::all_of(
            kept.cbegin() + begin, kept.cbegin() + end, [&](uint c) { return invisible(c) || combining(c); }))
        return {};
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData() + begin), end - begin);
}

QString RequestFields::typed(const QString &key, const QString &text, qsizetype maxLength, bool multiLine)
{
    QString cleaned = clean(text, multiLine);
    if (cleaned.size() > maxLength)
        throw ApiException(400, QStringLiteral("مقدار «%1» بیش از حد طولانی است").arg(key));
    return cleaned;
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
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ApiException(400, QStringLiteral("محتوای درخواست معتبر نیست"));
    fields.m_json = document.object();
    return fields;
}

std::optional<QJsonValue> RequestFields::value(const QString &key) const
{
    if (m_multipart) {
        const std::string name = key.toStdString();
        if (!m_request->has_file(name))
            return std::nullopt;
        const auto part = m_request->get_file_value(name);
        if (!part.filename.empty())
            return std::nullopt;
        const QString text
            = QString::fromUtf8(part.content.data(), static_cast<qsizetype>(part.content.size()));
        if (text.isEmpty())
            return std::nullopt;
        return QJsonValue(text);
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
        number = found->toString().trimmed().toDouble(&ok);
        if (!ok)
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
