import QtQuick
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import Nilar

// The theme's outlined button: a navy outline and bold navy text with its
// icon, rounded like the filled one and as tall.
Button {
    id: button
    implicitHeight: contentItem.implicitHeight + 2 * Theme.buttonPadding
    padding: Theme.buttonPadding
    font: Theme.buttonFont
    icon.width: 20
    icon.height: 20
    icon.color: Theme.buttonBackground
    contentItem: IconLabel {
        spacing: 8
        mirrored: button.mirrored
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: Theme.buttonBackground
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.down ? Theme.pressed : "transparent"
        border.width: 1.5
        border.color: Theme.buttonBackground
    }
}
