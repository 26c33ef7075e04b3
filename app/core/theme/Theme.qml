pragma Singleton
import QtQuick
import Nilar

// The one look of the app: light only, on Material. Screens name a text
// style (largeTitle, mediumBody...) instead of sizes of their own; every
// size follows the clamped text scale.
QtObject {
    readonly property string fontFamily: "Vazirmatn"
    readonly property real textScale: AppShell.textScale

    // The palette, from the navy seed by the Material tonal rule.
    readonly property color seed: "#092A5A"
    readonly property color primary: "#3A5F97"
    readonly property color onPrimary: "#FFFFFF"
    readonly property color primaryContainer: "#D6E3FF"
    readonly property color surface: "#FDFBFF"
    readonly property color onSurface: "#1A1C20"
    readonly property color onSurfaceVariant: "#43474E"
    readonly property color outline: "#74777F"
    readonly property color divider: "#C4C6CF"
    readonly property color error: "#BA1A1A"
    readonly property color pageBackground: "#EDEEF4"
    readonly property color titleColor: "#0C0C0C"
    readonly property color bodyColor: onSurface

    function scaled(size) { return Math.round(size * textScale) }
    function style(size, weight) {
        return Qt.font({ family: fontFamily, pixelSize: scaled(size), weight: weight, letterSpacing: 0 })
    }

    // Text styles. The titles, the large body and the medium label use
    // titleColor; the other bodies and labels bodyColor.
    readonly property font largeTitle: style(18, Font.Black)
    readonly property font mediumTitle: style(16, Font.Bold)
    readonly property font smallTitle: style(14, Font.Bold)
    readonly property font largeBody: style(16, Font.Bold)
    readonly property font mediumBody: style(14, Font.Normal)
    readonly property font smallBody: style(12, Font.Normal)
    readonly property font mediumLabel: style(14, Font.Normal)
    readonly property font smallLabel: style(11, Font.Normal)

    // Filled buttons.
    readonly property color buttonBackground: seed
    readonly property color buttonForeground: "#EBEBEB"
    readonly property font buttonFont: style(16, Font.Bold)
    readonly property int buttonPadding: 12
    readonly property int buttonRadius: 12

    // Text buttons.
    readonly property font textButtonFont: style(14, Font.Bold)

    // Input fields.
    readonly property int fieldRadius: 12
    readonly property int fieldPadding: 14
    readonly property color fieldBorder: "#000000"
    readonly property font fieldLabelFont: style(16, Font.Bold)

    // App bars.
    readonly property color appBarBackground: seed
    readonly property color appBarForeground: "#FFFFFF"

    // The bottom navigation bar.
    readonly property color bottomBarBackground: "#CDD5E1"
    readonly property font bottomBarLabel: style(14, Font.Normal)
}
