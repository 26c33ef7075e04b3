import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// An icon and one clipped line of a movement's details.
RowLayout {
    id: line
    property url icon
    property string text
    spacing: 8
    IconImage {
        Layout.preferredWidth: 20
        Layout.preferredHeight: 20
        source: line.icon
        sourceSize.width: 20
        sourceSize.height: 20
        color: Theme.mutedText
    }
    Text {
        Layout.fillWidth: true
        text: line.text
        elide: Text.ElideLeft
        font: Theme.smallBody
        color: Theme.bodyColor
    }
}
