import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// A line of a detail box: an icon, then its text on one line cut at the
// box's edge, or wrapped when `wraps`.
RowLayout {
    id: line
    property url icon
    property string text
    property font font: Theme.smallBody
    property bool wraps: false
    spacing: 8
    IconImage {
        Layout.preferredWidth: 20
        Layout.preferredHeight: 20
        Layout.alignment: Qt.AlignTop
        source: line.icon
        sourceSize.width: 20
        sourceSize.height: 20
        color: Theme.mutedText
    }
    Text {
        Layout.fillWidth: true
        text: line.text
        textFormat: Text.PlainText
        elide: line.wraps ? Text.ElideNone : Text.ElideLeft
        wrapMode: line.wraps ? Text.Wrap : Text.NoWrap
        font: line.font
        color: Theme.bodyColor
    }
}
