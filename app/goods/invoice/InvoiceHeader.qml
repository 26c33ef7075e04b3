import QtQuick
import QtQuick.Controls.Material
import Nilar

// The invoice pages' app bar: the title and the back button at the start.
ToolBar {
    id: bar
    property string title
    signal back()

    implicitHeight: 56
    background: Rectangle { color: Theme.appBarBackground }
    ToolButton {
        objectName: "invoiceBack"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        text: "→"
        font.pixelSize: Theme.scaled(22)
        Material.foreground: Theme.appBarForeground
        onClicked: bar.back()
    }
    Label {
        objectName: "invoiceTitle"
        anchors.centerIn: parent
        width: parent.width - 112
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideLeft
        text: bar.title
        font: Theme.mediumTitle
        color: Theme.appBarForeground
    }
}
