#include "core/theme/Theme.h"

#include "core/startup/AppShell.h"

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
    return static_cast<int>(std::lround(size * textScale()));
}

QFont Theme::style(double size, int weight)
{
    QFont font(fontFamily());
    font.setPixelSize(scaled(size));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return font;
}
