#pragma once

#include <QString>

// Dates as they travel: ISO-8601 text. Stored in one normalised form so
// that text order is date order for the app's own (zone-less local) dates.
namespace WireDate {
// The text as stored: "yyyy-MM-ddTHH:mm:ss.zzz", with "Z" or the offset kept
// when the client sent one. Refuses (400, naming `key`) text that is no date.
QString normalise(const QString &text, const QString &key);
// The current moment in UTC, for the dates the service sets itself.
QString now();
} // namespace WireDate
