import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The home's app bar: the menu button at its start, the title centred in
// one line, and the book-switch button after it while that is offered.
ToolBar {
    id: bar
    property string title
    property bool bookSwitchVisible
    signal menuClicked()
    signal bookSwitchClicked()

    implicitHeight: 56
    background: Rectangle { color: Theme.appBarBackground }

    ToolButton {
        id: menuButton
        objectName: "menuButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: "منو"
        contentItem: Column {
            spacing: 4
            topPadding: 2
            Repeater {
                model: 3
                Rectangle { width: 20; height: 2; radius: 1; color: Theme.appBarForeground }
            }
        }
        onClicked: bar.menuClicked()
    }

    RowLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, bar.width - 2 * (menuButton.width + 8))
        spacing: 4
        Label {
            objectName: "homeTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font: Theme.mediumTitle
            color: Theme.appBarForeground
        }
        ToolButton {
            objectName: "bookSwitchButton"
            visible: bar.bookSwitchVisible
            Accessible.name: "تغییر دفتر"
            contentItem: Text {
                text: "▾"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 20
                color: Theme.appBarForeground
            }
            onClicked: bar.bookSwitchClicked()
        }
    }
}
