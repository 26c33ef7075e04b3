#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>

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

// What a text item draws, read the way the item reads its text: as typed
// when it is plain, else with its markup gone and its entities read (as Qt
// guesses for a text left to the automatic format).
inline QString drawnText(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    const bool markup = format == Qt::RichText || format == 4 /* Text.StyledText */
        || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return markup ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The drawn texts of the shown text items under root (popups included when
// root is the window's content) that mention part.
inline QStringList drawnTextsWith(const QQuickItem *root, const QString &part)
{
    QStringList found;
    if (!root || !root->isVisible())
        return found;
    if (root->inherits("QQuickText")) {
        const QString drawn = drawnText(root);
        if (drawn.contains(part))
            found << drawn;
    }
    for (const QQuickItem *child : root->childItems())
        found << drawnTextsWith(child, part);
    return found;
}
