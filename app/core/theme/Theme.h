#pragma once

#include "core/records/Enums.h"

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

    // The colours of a balance, as the user reads them: red while the user
    // is owed ("طلبکار"), green while the user owes ("بدهکار"), grey when
    // settled. The same red and green mark money given and money taken.
    Q_PROPERTY(QColor red MEMBER m_red CONSTANT)
    Q_PROPERTY(QColor green MEMBER m_green CONSTANT)
    Q_PROPERTY(QColor grey MEMBER m_grey CONSTANT)
    // Amounts and icons in blue; the sort and contact buttons.
    Q_PROPERTY(QColor blue MEMBER m_blue CONSTANT)
    // The party actions' colours: call, message, note, report.
    Q_PROPERTY(QColor teal MEMBER m_teal CONSTANT)
    // The blue of a sheet's submit button (a movement, a party's edit) and the
    // stock value.
    Q_PROPERTY(QColor actionBlue MEMBER m_wave CONSTANT)
    // A stock-out movement's sheet header: the red at 90 %.
    Q_PROPERTY(QColor movementHeaderRed READ movementHeaderRed CONSTANT)
    Q_PROPERTY(QColor orange MEMBER m_orange CONSTANT)
    Q_PROPERTY(QColor amber MEMBER m_amber CONSTANT)
    Q_PROPERTY(QColor lime MEMBER m_lime CONSTANT)
    Q_PROPERTY(QColor lightOrange MEMBER m_lightOrange CONSTANT)
    Q_PROPERTY(QColor peach MEMBER m_peach CONSTANT)
    Q_PROPERTY(QColor skyBlue MEMBER m_skyBlue CONSTANT)
    Q_PROPERTY(QColor paleBlue MEMBER m_paleBlue CONSTANT)
    // Texts in grey: a secondary line, and the darker label before a value.
    Q_PROPERTY(QColor mutedText MEMBER m_mutedText CONSTANT)
    Q_PROPERTY(QColor labelText MEMBER m_labelText CONSTANT)
    Q_PROPERTY(QColor lightLine MEMBER m_lightLine CONSTANT)

    // Cards, sheets and dialogs.
    Q_PROPERTY(QColor card MEMBER m_card CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER m_cardShadow CONSTANT)
    // What dims the window under a sheet or dialog, the loading overlay and
    // a photo shown whole.
    Q_PROPERTY(QColor scrim MEMBER m_scrim CONSTANT)
    Q_PROPERTY(QColor loadingScrim MEMBER m_loadingScrim CONSTANT)
    Q_PROPERTY(QColor photoScrim MEMBER m_photoScrim CONSTANT)
    Q_PROPERTY(QColor pickerBackdrop MEMBER m_pickerBackdrop CONSTANT)
    Q_PROPERTY(QColor pressed MEMBER m_pressed CONSTANT)
    // The alert form: its box, its lines, a pressed action, the actions'
    // blue (also the system's blue for radios) and the red of a destructive
    // "بله".
    Q_PROPERTY(QColor alertBackground MEMBER m_alertBackground CONSTANT)
    Q_PROPERTY(QColor alertLine MEMBER m_alertLine CONSTANT)
    Q_PROPERTY(QColor alertPressed MEMBER m_alertPressed CONSTANT)
    Q_PROPERTY(QColor systemBlue MEMBER m_systemBlue CONSTANT)
    Q_PROPERTY(QColor destructive MEMBER m_destructive CONSTANT)
    // Chips: unchecked fill, checked fill, border.
    Q_PROPERTY(QColor chip MEMBER m_chip CONSTANT)
    Q_PROPERTY(QColor chipChecked MEMBER m_chipChecked CONSTANT)
    Q_PROPERTY(QColor chipBorder MEMBER m_chipBorder CONSTANT)
    Q_PROPERTY(QColor searchField MEMBER m_searchField CONSTANT)
    Q_PROPERTY(QColor codeCellFilled MEMBER m_codeCellFilled CONSTANT)
    Q_PROPERTY(QColor commodityBadge MEMBER m_commodityBadge CONSTANT)
    Q_PROPERTY(QColor photoPlaceholder MEMBER m_photoPlaceholder CONSTANT)
    Q_PROPERTY(QColor photoRemove MEMBER m_photoRemove CONSTANT)
    Q_PROPERTY(QColor photoClose MEMBER m_photoClose CONSTANT)
    // The splash screen and the verification ring.
    Q_PROPERTY(QColor logoGold MEMBER m_logoGold CONSTANT)
    Q_PROPERTY(QColor titleShadow MEMBER m_titleShadow CONSTANT)
    Q_PROPERTY(QColor wave MEMBER m_wave CONSTANT)
    Q_PROPERTY(QColor countdownRing MEMBER m_countdownRing CONSTANT)
    // The profile page: its save button, its logout, the SMS gauge's track.
    Q_PROPERTY(QColor saveBlue MEMBER m_wave CONSTANT)
    Q_PROPERTY(QColor logoutRed MEMBER m_logoutRed CONSTANT)
    // The colour swatches of the settings page.
    Q_PROPERTY(QColor swatchTeal MEMBER m_swatchTeal CONSTANT)
    Q_PROPERTY(QColor black MEMBER m_fieldBorder CONSTANT)
    // The coach marks: the shade around the highlighted element, the skip
    // button's amber.
    Q_PROPERTY(QColor coachShade MEMBER m_coachShade CONSTANT)
    Q_PROPERTY(QColor coachSkip MEMBER m_coachSkip CONSTANT)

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

    // A party's balance colour: a debtor party owes the user (red), a
    // creditor party is owed by the user (green).
    Q_INVOKABLE static QColor statusColor(Enums::AccountPartyStatus status);
    // The user's own standing in a book, the other way round: a debtor
    // book means the user owes (green).
    Q_INVOKABLE static QColor bookStatusColor(Enums::BookStatus status);
    // The top message's card and text, by kind.
    Q_INVOKABLE static QColor topMessageBackground(Enums::MySnackbarType kind);
    Q_INVOKABLE static QColor topMessageForeground(Enums::MySnackbarType kind);
    // `color` at `alpha` (0 to 1): tints and glows of a theme colour.
    Q_INVOKABLE static QColor withAlpha(const QColor &color, double alpha);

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

public:
    [[nodiscard]] QColor movementHeaderRed() const
    {
        QColor c = m_red;
        c.setAlphaF(0.9F);
        return c;
    }
    // A movement's sheet: the faintest tint of its direction's colour, laid
    // on the card's white, so that the page under the sheet never shows
    // through it.
    Q_INVOKABLE QColor movementSheet(bool income) const
    {
        const QColor tint = income ? m_green : m_red;
        constexpr float share = 0.01F;
        const auto mix = [share](float under, float over) { return under + (over - under) * share; };
        return QColor::fromRgbF(mix(m_card.redF(), tint.redF()), mix(m_card.greenF(), tint.greenF()),
            mix(m_card.blueF(), tint.blueF()));
    }

private:
    QColor m_red { statusColor(Enums::AccountPartyStatus::debtor) };
    QColor m_green { statusColor(Enums::AccountPartyStatus::creditor) };
    QColor m_grey { statusColor(Enums::AccountPartyStatus::clear) };
    QColor m_blue { 0x0D, 0x47, 0xA1 };
    QColor m_teal { 0x2A, 0x9D, 0x8F };
    QColor m_orange { 0xF7, 0x7F, 0x00 };
    QColor m_amber { 0xFF, 0xB7, 0x03 };
    QColor m_lime { 0xA7, 0xC9, 0x57 };
    QColor m_lightOrange { 0xFF, 0xE8, 0xCC };
    QColor m_peach { 0xFF, 0xD8, 0xBE };
    QColor m_skyBlue { 0x0A, 0xA9, 0xE8, 0xAF };
    QColor m_paleBlue { 0xE3, 0xF2, 0xFD };
    QColor m_mutedText { 0x61, 0x61, 0x61 };
    QColor m_labelText { 0x42, 0x42, 0x42 };
    QColor m_lightLine { 0xBD, 0xBD, 0xBD };
    QColor m_card { Qt::white };
    QColor m_cardShadow { 0, 0, 0, 0x33 };
    QColor m_scrim { 0, 0, 0, 0x66 };
    QColor m_loadingScrim { 0, 0, 0, 0x80 };
    QColor m_photoScrim { 0, 0, 0, 0x99 };
    QColor m_pickerBackdrop { 0x9E, 0x9E, 0x9E, 0x66 };
    QColor m_pressed { 0, 0, 0, 0x0F };
    QColor m_alertBackground { 0xF4, 0xF4, 0xF6 };
    QColor m_alertLine { 0xD0, 0xD0, 0xD4 };
    QColor m_alertPressed { 0xE2, 0xE2, 0xE6 };
    QColor m_systemBlue { 0x00, 0x7A, 0xFF };
    QColor m_destructive { 0xE5, 0x39, 0x35 };
    QColor m_chip { 0xF1, 0xF3, 0xF9 };
    QColor m_chipChecked { 0xD6, 0xE4, 0xFF };
    QColor m_chipBorder { 0xC5, 0xCA, 0xE9 };
    QColor m_searchField { 0xEF, 0xEF, 0xF0 };
    QColor m_codeCellFilled { 0xE3, 0xEA, 0xF6 };
    QColor m_commodityBadge { 0x83, 0x81, 0x7C, 0x1A };
    QColor m_photoPlaceholder { 0xE9, 0xC4, 0x6A, 0xB3 };
    QColor m_photoRemove { 0xFF, 0xCD, 0xD2 };
    QColor m_photoClose { 0xFF, 0xFF, 0xFF, 0x80 };
    QColor m_logoGold { 0xF4, 0xD2, 0x5A };
    QColor m_titleShadow { 0xB0, 0xB0, 0xB0, 0x7C };
    QColor m_wave { 0x19, 0x76, 0xD2 };
    QColor m_countdownRing { 0x5C, 0x73, 0x96 };
    QColor m_logoutRed { 0xD7, 0x00, 0x40 };
    QColor m_swatchTeal { 0x00, 0x96, 0x88 };
    QColor m_coachShade { 0, 0, 0, 0xE6 };
    QColor m_coachSkip { 0xFF, 0xC1, 0x07 };
};
