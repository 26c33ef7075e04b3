#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one look of the app: light only, drawn with Qt Quick Controls
// Material. Screens name a text style (largeTitle, mediumBody...) instead of
// sizes of their own; every size follows the clamped text scale.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(double textScale READ textScale CONSTANT)

    // The palette, from the navy seed by the Material tonal rule.
    Q_PROPERTY(QColor seed MEMBER m_seed CONSTANT)
    Q_PROPERTY(QColor primary MEMBER m_primary CONSTANT)
    Q_PROPERTY(QColor primaryText MEMBER m_primaryText CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER m_primaryContainer CONSTANT)
    Q_PROPERTY(QColor surface MEMBER m_surface CONSTANT)
    Q_PROPERTY(QColor surfaceText MEMBER m_surfaceText CONSTANT)
    Q_PROPERTY(QColor surfaceTextVariant MEMBER m_surfaceTextVariant CONSTANT)
    Q_PROPERTY(QColor outline MEMBER m_outline CONSTANT)
    Q_PROPERTY(QColor divider MEMBER m_divider CONSTANT)
    Q_PROPERTY(QColor error MEMBER m_error CONSTANT)
    Q_PROPERTY(QColor pageBackground MEMBER m_pageBackground CONSTANT)
    // The titles, the large body and the medium label; the other styles
    // use bodyColor.
    Q_PROPERTY(QColor titleColor MEMBER m_titleColor CONSTANT)
    Q_PROPERTY(QColor bodyColor MEMBER m_surfaceText CONSTANT)

    // Text styles.
    Q_PROPERTY(QFont largeTitle READ largeTitle CONSTANT)
    Q_PROPERTY(QFont mediumTitle READ mediumTitle CONSTANT)
    Q_PROPERTY(QFont smallTitle READ smallTitle CONSTANT)
    Q_PROPERTY(QFont largeBody READ largeBody CONSTANT)
    Q_PROPERTY(QFont mediumBody READ mediumBody CONSTANT)
    Q_PROPERTY(QFont smallBody READ smallBody CONSTANT)
    Q_PROPERTY(QFont mediumLabel READ mediumLabel CONSTANT)
    Q_PROPERTY(QFont smallLabel READ smallLabel CONSTANT)

    // Filled buttons.
    Q_PROPERTY(QColor buttonBackground MEMBER m_seed CONSTANT)
    Q_PROPERTY(QColor buttonForeground MEMBER m_buttonForeground CONSTANT)
    Q_PROPERTY(QFont buttonFont READ buttonFont CONSTANT)
    Q_PROPERTY(int buttonPadding READ buttonPadding CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    // Text buttons.
    Q_PROPERTY(QFont textButtonFont READ textButtonFont CONSTANT)
    // Input fields.
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(int fieldPadding READ fieldPadding CONSTANT)
    Q_PROPERTY(QColor fieldBorder MEMBER m_fieldBorder CONSTANT)
    Q_PROPERTY(QFont fieldLabelFont READ fieldLabelFont CONSTANT)
    // App bars.
    Q_PROPERTY(QColor appBarBackground MEMBER m_seed CONSTANT)
    Q_PROPERTY(QColor appBarForeground MEMBER m_appBarForeground CONSTANT)
    // The bottom navigation bar.
    Q_PROPERTY(QColor bottomBarBackground MEMBER m_bottomBarBackground CONSTANT)
    Q_PROPERTY(QFont bottomBarLabel READ bottomBarLabel CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr);

    [[nodiscard]] static QString fontFamily() { return QStringLiteral("Vazirmatn"); }
    [[nodiscard]] static double textScale();
    // A size in logical pixels times the text scale.
    Q_INVOKABLE static int scaled(double size);
    // The app's font at a size (before scaling) and weight.
    Q_INVOKABLE static QFont style(double size, int weight);

    [[nodiscard]] static QFont largeTitle() { return style(18, QFont::Black); }
    [[nodiscard]] static QFont mediumTitle() { return style(16, QFont::Bold); }
    [[nodiscard]] static QFont smallTitle() { return style(14, QFont::Bold); }
    [[nodiscard]] static QFont largeBody() { return style(16, QFont::Bold); }
    [[nodiscard]] static QFont mediumBody() { return style(14, QFont::Normal); }
    [[nodiscard]] static QFont smallBody() { return style(12, QFont::Normal); }
    [[nodiscard]] static QFont mediumLabel() { return style(14, QFont::Normal); }
    [[nodiscard]] static QFont smallLabel() { return style(11, QFont::Normal); }
    [[nodiscard]] static QFont buttonFont() { return style(16, QFont::Bold); }
    [[nodiscard]] static QFont textButtonFont() { return style(14, QFont::Bold); }
    [[nodiscard]] static QFont fieldLabelFont() { return style(16, QFont::Bold); }
    [[nodiscard]] static QFont bottomBarLabel() { return style(14, QFont::Normal); }
    [[nodiscard]] static int buttonPadding() { return 12; }
    [[nodiscard]] static int buttonRadius() { return 12; }
    [[nodiscard]] static int fieldRadius() { return 12; }
    [[nodiscard]] static int fieldPadding() { return 14; }

private:
    QColor m_seed { 0x09, 0x2A, 0x5A };
    QColor m_primary { 0x3A, 0x5F, 0x97 };
    QColor m_primaryText { Qt::white };
    QColor m_primaryContainer { 0xD6, 0xE3, 0xFF };
    QColor m_surface { 0xFD, 0xFB, 0xFF };
    QColor m_surfaceText { 0x1A, 0x1C, 0x20 };
    QColor m_surfaceTextVariant { 0x43, 0x47, 0x4E };
    QColor m_outline { 0x74, 0x77, 0x7F };
    QColor m_divider { 0xC4, 0xC6, 0xCF };
    QColor m_error { 0xBA, 0x1A, 0x1A };
    QColor m_pageBackground { 0xED, 0xEE, 0xF4 };
    QColor m_titleColor { 0x0C, 0x0C, 0x0C };
    QColor m_buttonForeground { 0xEB, 0xEB, 0xEB };
    QColor m_fieldBorder { Qt::black };
    QColor m_appBarForeground { Qt::white };
    QColor m_bottomBarBackground { 0xCD, 0xD5, 0xE1 };
};
