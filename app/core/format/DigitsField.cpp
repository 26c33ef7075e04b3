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
    QString kept;
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar ch = typed.at(i);
        const int value = digitValue(ch);
        if (value >= 0)
            kept.append(QChar(u'\u06F0' + value));
        else if (ch == QLatin1Char('.') || ch == QChar(u'\u066B'))
            kept.append(QLatin1Char('.'));
        else
            continue;
        if (i < cursor)
            ++keptBeforeCursor;
    }
    const QString text = groupNumberText(kept);
    // Just after as many digits and points as stood before it.
    int position = 0;
    for (int seen = 0; position < text.size() && seen < keptBeforeCursor; ++position) {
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
