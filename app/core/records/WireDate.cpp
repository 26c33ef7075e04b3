#include "core/records/WireDate.h"

#include <string_view>

namespace {

// The service writes every date in one shape, YYYY-MM-DDTHH:MM:SS.mmm, and
// a long book has one per entry: read straight from its digits, a date costs
// a fraction of Qt's ISO parser. A text of another shape, or one that names
// no valid local time (24:00, a time a clock change skipped), is left to
// that parser.
std::optional<QDateTime> readServiceShape(QStringView text)
{
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.ddd";
    if (text.size() != qsizetype(shape.size()))
        return std::nullopt;
    for (size_t at = 0; at < shape.size(); ++at) {
        const char16_t c = text[qsizetype(at)].unicode();
        if (shape[at] == 'd' ? c < u'0' || c > u'9' : c != char16_t(shape[at]))
            return std::nullopt;
    }
    const auto number = [text](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype at = from; at < from + digits; ++at)
            value = value * 10 + (text[at].unicode() - u'0');
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime local(date, time);
    if (!local.isValid())
        return std::nullopt;
    return local;
}

} // namespace

namespace WireDate {

std::optional<QDateTime> read(const QString &text)
{
    if (auto local = readServiceShape(text))
        return local;
    const QString trimmed = text.trimmed();
    const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed.toLocalTime();
    // A local time that a clock change skipped (00:30 on a night the clock
    // jumped from 00:00 to 01:00) still names a moment: read it with the
    // offset in force before the change, which moves it forward by the gap.
    const QDateTime wall = QDateTime::fromString(trimmed + QLatin1Char('Z'), Qt::ISODateWithMs);
    if (!wall.isValid())
        return std::nullopt;
    const QDateTime dayBefore(wall.date().addDays(-1), wall.time());
    if (!dayBefore.isValid())
        return std::nullopt;
    return wall.addSecs(-dayBefore.offsetFromUtc()).toLocalTime();
}

// QDateTime holds milliseconds only, so the microsecond digits the wire form
// allows are never needed.
QString write(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

} // namespace WireDate
