#include "core/records/WireDate.h"

namespace WireDate {

std::optional<QDateTime> read(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

// QDateTime holds milliseconds only, so the microsecond digits the wire form
// allows are never needed.
QString write(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

} // namespace WireDate
