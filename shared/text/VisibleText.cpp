/*
 * Tells whether a text would show a reader anything, by decoding its UTF-16 into code points and
 * passing over blanks and combining marks.
 */
#include "text/VisibleText.h"

#include <QChar>
#include <algorithm>
#include <iterator>

namespace VisibleText {

bool drawsNothing(char32_t c)
{
    // Their categories are not control, format or space, so the other tests would let them
    // through.
    static constexpr char32_t blankLooking[] = { 0x034F, 0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0, 0xFFFC };
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || QChar::isSpace(c)
        || std::find(std::begin(blankLooking), std::end(blankLooking), c) != std::end(blankLooking);
}

bool combining(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

bool showsSomething(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // The bound is tested before the next unit is read, as a high surrogate may end the text.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // U+0301 alone gives false, while "e" followed by it returns true at the "e".
        if (!drawsNothing(c) && !combining(c))
            return true;
    }
    return false;
}

} // namespace VisibleText
