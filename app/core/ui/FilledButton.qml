import QtQuick
import QtQuick.Controls.Material
import Nilar

// The theme's filled button: navy, light bold text, rounded.
Button {
    id: button
    // The theme's navy unless a screen's meaning asks for another colour.
    property color fillColor: Theme.buttonBackground
    implicitHeight: contentItem.implicitHeight + 2 * Theme.buttonPadding
    padding: Theme.buttonPadding
    contentItem: Text {
        text: button.text
        font: Theme.buttonFont
        color: Theme.buttonForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.down ? Qt.lighter(button.fillColor, 1.3) : button.fillColor
    }
}
