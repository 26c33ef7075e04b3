#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRect>
#include <QRectF>

#include <cstdlib>

// Where an item lies and what it draws, in the window's coordinates: what a
// layout test compares when the user says one thing covers another, a text
// stands on the wrong side or an icon has the wrong colour.

inline QRectF sceneRectOf(const QQuickItem *item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

// The smallest rectangle around what is drawn inside `box` of `shot` (a
// window's picture) that stands out from the box's background, read at its
// top-left corner; empty when nothing does.
inline QRect inkBounds(const QImage &shot, const QRectF &box)
{
    const qreal ratio = shot.devicePixelRatio();
    const QRect area = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect() & shot.rect();
    if (area.isEmpty())
        return {};
    const QColor background = shot.pixelColor(area.topLeft());
    const auto differs = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
            + std::abs(c.blue() - background.blue())
            > 96;
    };
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (differs(x, y))
                found |= QRect(x, y, 1, 1);
    return found.isEmpty()
        ? QRect()
        : QRectF(QPointF(found.topLeft()) / ratio, QSizeF(found.size()) / ratio).toAlignedRect();
}

// Whether two colours are the same to the eye (anti-aliasing and blending
// aside).
inline bool sameColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
        && std::abs(a.blue() - b.blue()) <= 12;
}
