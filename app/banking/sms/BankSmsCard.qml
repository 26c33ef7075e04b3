import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One notice: the bank, the amount (green in, red out, struck through once
// recorded) and the whole message.
ItemDelegate {
    id: card
    required property int index
    required property string bankName
    required property string body
    required property bool deposit
    required property string amountText
    required property string logoSource
    required property bool registered
    signal tapped(int row)

    objectName: "bankSmsCard_" + index
    padding: 12
    onClicked: card.tapped(card.index)
    background: Rectangle {
        radius: 10
        color: card.down ? Theme.chip : Theme.card
        border.color: Theme.divider
    }
    contentItem: ColumnLayout {
        spacing: 6
        RowLayout {
            spacing: 8
            Image {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                source: card.logoSource
                sourceSize.width: 28
                sourceSize.height: 28
                fillMode: Image.PreserveAspectCrop
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "بانک " + card.bankName
                elide: Text.ElideRight
                font: Theme.smallTitle
                color: Theme.titleColor
            }
            Label {
                objectName: "bankSmsAmount"
                textFormat: Text.PlainText
                text: card.amountText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.scaled(15)
                font.strikeout: card.registered
                color: card.deposit ? Theme.teal : Theme.red
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.body
            wrapMode: Text.Wrap
            font: Theme.smallBody
            color: Theme.bodyColor
        }
    }
}
