/*
 * Derives fonts and colours for the interface: sizes go through the text scale, and statuses and
 * message kinds map to fixed colours, with book colours borrowed from the party ones.
 */
#include "core/theme/Theme.h"

#include "core/startup/AppShell.h"

#include <algorithm>
#include <cmath>

Theme::Theme(QObject *parent)
    : QObject(parent)
{
}

double Theme::textScale()
{
    return AppShell().textScale();
}

int Theme::scaled(double size)
{
    // Rounds to the nearest whole pixel: 13 at scale 1.5 is 19.5 and gives 20.
    return static_cast<int>(std::lround(size * textScale()));
}

QFont Theme::style(double size, int weight)
{
    QFont font(fontFamily());
    font.setPixelSize(scaled(size));
    // The number is on Qt's weight scale, where 400 is normal and 700 bold.
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return font;
}

QColor Theme::statusColor(Enums::AccountPartyStatus status)
{
    switch (status) {
    case Enums::AccountPartyStatus::debtor:
        return { 0xD7, 0x00, 0x40 };
    case Enums::AccountPartyStatus::creditor:
        return { 0x00, 0x7F, 0x5F };
    case Enums::AccountPartyStatus::clear:
        break;
    }
    return { 0x9E, 0x9E, 0x9E };
}

QColor Theme::bookStatusColor(Enums::BookStatus status)
{
    switch (status) {
    case Enums::BookStatus::debtor:
        // The sides swap here: a debtor book gets the creditor party's green, a creditor book the
        // debtor's red.
        return statusColor(Enums::AccountPartyStatus::creditor);
    case Enums::BookStatus::creditor:
        return statusColor(Enums::AccountPartyStatus::debtor);
    case Enums::BookStatus::clear:
        break;
    }
    return statusColor(Enums::AccountPartyStatus::clear);
}

QColor Theme::topMessageBackground(Enums::MySnackbarType kind)
{
    switch (kind) {
    case Enums::MySnackbarType::success:
        return { 0x00, 0xE6, 0x76 };
    case Enums::MySnackbarType::info:
        return { 0x21, 0x96, 0xF3 };
    case Enums::MySnackbarType::error:
        break;
    }
    // Error shares this red with any value outside the enum.
    return { 0xFF, 0x52, 0x52 };
}

QColor Theme::topMessageForeground(Enums::MySnackbarType kind)
{
    return kind == Enums::MySnackbarType::success ? QColor(0x0C, 0x0C, 0x0C, 0xDD) : QColor(Qt::white);
}

QColor Theme::withAlpha(const QColor &color, double alpha)
{
    QColor tinted = color;
    // Replaces the colour's own alpha instead of multiplying it; 1.2 is clamped to 1.0.
    tinted.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return tinted;
}
