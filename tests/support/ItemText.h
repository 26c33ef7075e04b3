#pragma once

#include <QQuickItem>
#include <QString>

// What a screen test reads of an item it found: its text, "<none>" for no
// item (so that a missing item fails a comparison rather than matching an
// empty text), and whether it is shown.
inline QString textOf(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

inline bool shown(const QQuickItem *item)
{
    return item && item->isVisible();
}
