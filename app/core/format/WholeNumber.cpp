/*
 * Checks the text's form first, then converts it.
 */
#include "core/format/WholeNumber.h"

#include <QRegularExpression>

std::optional<qint64> parseWholeNumber(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Digits alone do not ensure a fit: 9223372036854775808 matches the pattern but leaves ok
    // false.
    return ok ? std::optional(value) : std::nullopt;
}
