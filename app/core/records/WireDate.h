#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Dates as they travel to and from the service.
namespace WireDate {

// Lenient ISO-8601: a date alone, date and time, with or without fractional
// seconds, with a zone offset or "Z". A value with a zone is turned into local
// time. None when the text is not a date.
std::optional<QDateTime> read(const QString &text);

// The local date and time without a zone: YYYY-MM-DDTHH:MM:SS.mmm.
QString write(const QDateTime &dateTime);

} // namespace WireDate
