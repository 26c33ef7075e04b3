import QtQuick
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import Nilar

// The theme's filled button: navy, light bold text after its icon, if it
// has one, rounded.
Button {
    id: button
    // The theme's navy unless a screen's meaning asks for another colour.
    property color fillColor: Theme.buttonBackground
    implicitHeight: contentItem.implicitHeight + 2 * Theme.buttonPadding
    padding: Theme.buttonPadding
    font: Theme.buttonFont
    icon.width: 20
    icon.height: 20
    icon.color: Theme.buttonForeground
    contentItem: IconLabel {
        spacing: 8
        mirrored: button.mirrored
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: Theme.buttonForeground
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.down ? Qt.lighter(button.fillColor, 1.3) : button.fillColor
    }
}
