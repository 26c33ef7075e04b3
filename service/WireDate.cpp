/*
 * Parses and writes dates as ISO text with milliseconds, refusing what does not parse.
 */
#include "WireDate.h"

#include "RequestFields.h"

#include <QDateTime>

namespace WireDate {

QString normalise(const QString &text, const QString &key)
{
    const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!date.isValid())
        RequestFields::invalid(key);
    // Text without a zone gets none added: "2024-03-01T09:05" is stored as
    // "2024-03-01T09:05:00.000".
    if (date.timeSpec() == Qt::LocalTime)
        return date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return date.toString(Qt::ISODateWithMs);
}

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace WireDate
