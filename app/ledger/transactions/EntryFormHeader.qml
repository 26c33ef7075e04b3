import QtQuick
import QtQuick.Controls.Material
import Nilar

// The title bar of an entry form, with its back button.
ToolBar {
    id: bar
    property string title
    signal backClicked()

    implicitHeight: 56
    background: Rectangle { color: Theme.appBarBackground }
    ToolButton {
        objectName: "backButton"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        text: "→"
        font.pixelSize: 22
        Material.foreground: Theme.appBarForeground
        onClicked: bar.backClicked()
    }
    Label {
        objectName: "screenTitle"
        anchors.centerIn: parent
        text: bar.title
        font: Theme.mediumTitle
        color: Theme.appBarForeground
    }
}
