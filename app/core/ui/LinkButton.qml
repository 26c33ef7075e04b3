import QtQuick
import QtQuick.Controls.Material
import Nilar

// The theme's text button: bold, no minimum size.
AbstractButton {
    id: link
    property color textColor: Theme.primary
    padding: 12
    contentItem: Text {
        textFormat: Text.PlainText
        text: link.text
        font: Theme.textButtonFont
        color: link.down ? Qt.darker(link.textColor, 1.4) : link.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: null
}
