import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The party page's title bar: the back action, the party's name and its
// delete action.
ToolBar {
    id: bar
    property string title
    signal deleteRequested()

    implicitHeight: 56
    background: Rectangle { color: Theme.appBarBackground }
    RowLayout {
        anchors.fill: parent
        spacing: 0
        ToolButton {
            objectName: "backButton"
            text: "→"
            font.pixelSize: 28
            Material.foreground: Theme.appBarForeground
            onClicked: Routes.navigator.pop()
        }
        Label {
            objectName: "partyTitle"
            Layout.fillWidth: true
            text: bar.title
            elide: Text.ElideRight
            font: Theme.mediumTitle
            color: Theme.appBarForeground
        }
        ToolButton {
            objectName: "deleteParty"
            icon.source: "qrc:/assets/images/trash.svg"
            icon.color: Theme.appBarForeground
            onClicked: bar.deleteRequested()
        }
    }
}
