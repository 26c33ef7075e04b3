#pragma once

#include "ItemText.h"

#include <QChar>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <utility>

// The characters of a text in the order a reader's eye meets them from the
// left, as Qt lays the text out on one line with the direction taken from
// the text itself (what a Text item does): "با  <Ahmad" read right to left
// gives "Ahmad<  اب" when the "<" is moved behind the name. Each character
// stands where its glyph is drawn; the invisible format characters (marks,
// isolates) draw nothing and are left out. A text whose letters join into
// one glyph (the Persian "لا") is no input for it.
inline QString visualOrder(const QString &text, const QFont &font = QFont())
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QList<std::pair<qreal, QChar>> placed;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).category() == QChar::Other_Format)
            continue;
        QRectF box;
        for (const QGlyphRun &run : layout.glyphRuns(i, 1))
            box |= run.boundingRect();
        placed.append({ box.center().x(), text.at(i) });
    }
    std::ranges::stable_sort(placed, {}, &std::pair<qreal, QChar>::first);
    QString order;
    for (const auto &[x, c] : placed)
        order.append(c);
    return order;
}

// What a text item of a screen draws, in that order, laid out in its font.
inline QString drawnOrder(const QQuickItem *item)
{
    return item ? visualOrder(drawnText(item), item->property("font").value<QFont>())
                : QStringLiteral("<none>");
}

// A word of right-to-left letters as the eye meets them from the left.
inline QString leftToRight(const QString &rightToLeftWord)
{
    QString reversed = rightToLeftWord;
    std::ranges::reverse(reversed);
    return reversed;
}
