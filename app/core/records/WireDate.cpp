#include "core/records/WireDate.h"

namespace WireDate {

std::optional<QDateTime> read(const QString &text)
{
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
