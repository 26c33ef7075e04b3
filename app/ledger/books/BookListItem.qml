import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One book of the switcher: its radio is on when it is the active book,
// whose row is tinted green. A tap on the row or its radio selects it.
ItemDelegate {
    id: item
    required property string bookId
    required property string bookName
    required property string currencyText
    required property string activeBookId
    required property int index
    property bool lastRow: false
    readonly property bool active: bookId === activeBookId
        signal selected()
    signal editRequested()
    signal deleteRequested()

    objectName: "bookRow_" + index
    padding: 0
    horizontalPadding: 8
    onClicked: item.selected()

    background: Rectangle {
        color: item.active ? Theme.withAlpha(Theme.green, 0.07)
                           : (item.down ? Theme.pressed : "transparent")
        // The thin divider between rows.
        Rectangle {
            visible: !item.lastRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.divider
        }
    }

    contentItem: RowLayout {
        spacing: 4
        RadioButton {
            objectName: "bookRadio_" + item.index
            Material.accent: Theme.green
            // Follows the active book only: a tap selects, the store decides.
            checkable: false
            checked: item.active
            onClicked: item.selected()
        }
        Label {
            objectName: "bookRowName_" + item.index
            // Its own width, cut when the row has less.
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: 0
            textFormat: Text.PlainText
            text: Format.isolated(item.bookName)
            elide: Text.ElideRight
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        Label {
            textFormat: Text.PlainText
            text: "(" + item.currencyText + ")"
            font: Theme.smallBody
            color: Theme.surfaceTextVariant
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "editBook_" + item.index
            icon.source: "qrc:/assets/images/edit.svg"
            icon.color: "transparent"
            onClicked: item.editRequested()
        }
        ToolButton {
            objectName: "deleteBook_" + item.index
            icon.source: "qrc:/assets/images/remove.svg"
            icon.color: "transparent"
            onClicked: item.deleteRequested()
        }
    }
}
