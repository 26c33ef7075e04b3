#include "core/format/DigitsField.h"

#include "core/format/PersianFormat.h"

namespace {

// The digit's value for ASCII, Persian and Arabic-Indic digits; -1 else.
int digitValue(QChar ch)
{
    const char16_t code = ch.unicode();
    for (const char16_t zero : { u'0', u'\u06F0', u'\u0660' }) {
        if (code >= zero && code <= zero + 9)
            return code - zero;
    }
    return -1;
}

} // namespace

DigitsFieldEdit rewriteDigitsField(const QString &typed, int cursor)
{
    QString digits;
    int digitsBeforeCursor = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const int value = digitValue(typed.at(i));
        if (value < 0)
            continue;
        digits.append(QChar(u'\u06F0' + value));
        if (i < cursor)
            ++digitsBeforeCursor;
    }
    const QString text = groupNumberText(digits);
    // Just after as many digits as stood before it.
    int position = 0;
    for (int seen = 0; position < text.size() && seen < digitsBeforeCursor; ++position) {
        if (text.at(position) != QLatin1Char(','))
            ++seen;
    }
    return { text, position };
}

bool typeIntoDigitsField(QString &held, const QString &typed, int &cursor)
{
    const DigitsFieldEdit edit = rewriteDigitsField(typed, cursor);
    cursor = edit.cursor;
    if (edit.text == held && edit.text == typed)
        return false;
    held = edit.text;
    return true;
}
