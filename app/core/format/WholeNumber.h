#pragma once

#include <QString>
#include <optional>

// A decimal whole number in ASCII digits with at most one leading sign and
// nothing else (no blanks, separators or decimal point); none when the text is
// not one or lies outside the 64-bit range.
std::optional<qint64> parseWholeNumber(const QString &text);
