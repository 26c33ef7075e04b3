import QtQuick
import QtQuick.Controls.Material
import Nilar

// The signed-in home; for now only the user's name, read from the one
// signed-in user the store keeps up to date.
Page {
    id: screen
    objectName: "HomeScreen"

    background: Rectangle { color: Theme.pageBackground }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: Theme.appBarBackground }
        Label {
            anchors.centerIn: parent
            text: "نیلار"
            font: Theme.mediumTitle
            color: Theme.appBarForeground
        }
    }

    Label {
        objectName: "homeUserName"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: SignedInUser.name
        font: Theme.largeTitle
        color: Theme.titleColor
    }
}
