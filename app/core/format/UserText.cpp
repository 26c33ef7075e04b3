#include "core/format/UserText.h"

namespace {

constexpr char16_t rightToLeftMark = u'\u200F';
constexpr char16_t firstStrongIsolate = u'\u2068';
constexpr char16_t popDirectionalIsolate = u'\u2069';

bool opensIsolate(char16_t c)
{
    // Left-to-right, right-to-left and first-strong isolates.
    return c == u'\u2066' || c == u'\u2067' || c == firstStrongIsolate;
}

} // namespace

QString isolatedUserText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString isolated;
    isolated.reserve(text.size() + 4);
    isolated.append(QChar(rightToLeftMark));
    isolated.append(QChar(firstStrongIsolate));
    int open = 0;
    for (const QChar c : text) {
        if (opensIsolate(c.unicode())) {
            ++open;
        } else if (c.unicode() == popDirectionalIsolate) {
            // A closing isolate with none of the text's own open would close
            // ours, and the rest of the text would join the sentence.
            if (open == 0)
                continue;
            --open;
        }
        isolated.append(c);
    }
    isolated.append(QString(open + 1, QChar(popDirectionalIsolate)));
    return isolated;
}

QString quantityWithUnit(const QString &quantity, const QString &unit)
{
    // The mark the unit is led by also turns a line of digits and a Latin
    // unit right to left, so the quantity stands on the right.
    return quantity + QLatin1Char(' ')
        + (unit.isEmpty() ? QString(QChar(rightToLeftMark)) : isolatedUserText(unit));
}
