import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// One stock movement of a commodity's page: its direction, what moved it
// (the warehouse, or an invoice's party and book), its date and quantity.
ItemDelegate {
    id: item
    required property int index
    required property string movementId
    required property bool income
    required property string listTitle
    required property string placeText
    required property string bookText
    required property string dateText
    required property string amountText
    property bool showDivider: false

    objectName: "movement_" + index
    leftPadding: 12
    rightPadding: 12

    Rectangle {
        visible: item.showDivider
        width: parent.width
        height: 1
        color: Theme.divider
    }
    contentItem: RowLayout {
        spacing: 12
        IconImage {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            source: item.income ? "qrc:/assets/images/stock-in.svg" : "qrc:/assets/images/stock-out.svg"
            sourceSize.width: 32
            sourceSize.height: 32
            color: item.income ? Theme.green : Theme.red
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: item.listTitle
                    font: Theme.smallTitle
                    color: Theme.titleColor
                }
                Text {
                    objectName: "movementPlace"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    // Beside a book the two share the row two to three;
                    // alone it takes what it needs of the rest.
                    Layout.preferredWidth: item.bookText.length > 0 ? 2 : implicitWidth
                    text: item.placeText
                    elide: Text.ElideRight
                    font: Theme.smallTitle
                    color: Theme.titleColor
                }
                Text {
                    textFormat: Text.PlainText
                    visible: item.bookText.length > 0
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    text: item.bookText
                    elide: Text.ElideRight
                    font: Theme.smallBody
                    color: Theme.surfaceTextVariant
                }
            }
            Text {
                textFormat: Text.PlainText
                text: item.dateText
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Text {
            objectName: "movementAmount"
            textFormat: Text.PlainText
            text: item.amountText
            font: Theme.smallBody
            color: Theme.mutedText
        }
    }
}
