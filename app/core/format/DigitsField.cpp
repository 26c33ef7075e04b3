/*
 * Rewrites a number field after each edit. rewriteNumberField() reduces the text to Persian digits
 * and allowed points, regroups it and repositions the cursor; typeIntoNumberField() then accepts
 * that or falls back to the held text.
 */
#include "core/format/DigitsField.h"

#include "core/format/PersianFormat.h"

#include <algorithm>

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

bool isPoint(QChar ch)
{
    return ch == QLatin1Char('.') || ch == QChar(u'\u066B');
}

} // namespace

DigitsFieldEdit rewriteNumberField(const QString &typed, int cursor, NumberFieldRule rule)
{
    QString kept;
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar ch = typed.at(i);
        const int value = digitValue(ch);
        if (value >= 0)
            kept.append(QChar(u'\u06F0' + value));
        else if (rule.keepsPoint && isPoint(ch))
            kept.append(QLatin1Char('.'));
        else
            continue;
        // Dropped characters and old separators skip this count, so they cannot shift the cursor.
        if (i < cursor)
            ++keptBeforeCursor;
    }
    const QString text = groupNumberText(kept);
    // Just after as many digits and points as stood before it.
    int position = 0;
    // Separators are passed over uncounted: with the cursor after two digits of 1234, grouping to
    // 1,234 puts it at 3.
    for (int seen = 0; position < text.size() && seen < keptBeforeCursor; ++position) {
        if (text.at(position) != QLatin1Char(','))
            ++seen;
    }
    return { text, position };
}

bool typeIntoNumberField(QString &held, const QString &typed, int &cursor, NumberFieldRule rule)
{
    DigitsFieldEdit edit = rewriteNumberField(typed, cursor, rule);
    // Text over the limit is still accepted when it is no longer than the held one, so an overlong
    // value can be shortened.
    if (edit.text.size() > rule.maximumLength && edit.text.size() > held.size()) {
        // Where the cursor stood before the refused characters came.
        const auto came = typed.size() - held.size();
        // Held size 5, typed size 6 and cursor 6 give 5; the clamp keeps the result inside the
        // held text.
        edit = { held, int(std::clamp<qsizetype>(cursor - std::max<qsizetype>(came, 0), 0, held.size())) };
    }
    cursor = edit.cursor;
    // Comparing with typed matters too: after a rejected letter the held text is unchanged, but
    // the field still shows the letter and needs rewriting.
    if (edit.text == held && edit.text == typed)
        return false;
    held = edit.text;
    return true;
}
