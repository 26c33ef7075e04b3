import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One commodity in a list: its picture, name and description, and its stock
// with the word that says whether any is left.
ItemDelegate {
    id: item
    required property int index
    required property commodity commodity
    required property string commodityId
    required property string name
    required property string description
    required property string stockText
    required property string stockWord
    required property color stockColor
    required property string imageSource
    property bool showDivider: false

    objectName: "commodity_" + name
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
        CommodityPicture { source: item.imageSource }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: Format.isolated(item.name)
                elide: Text.ElideRight
                font: Theme.smallTitle
                color: Theme.titleColor
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: item.description.length > 0
                text: Format.isolated(item.description)
                elide: Text.ElideRight
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        ColumnLayout {
            spacing: 2
            Text {
                objectName: "commodityStock"
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignLeft
                text: item.stockText
                font: Theme.smallBody
                color: Theme.mutedText
            }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignLeft
                text: item.stockWord
                font.family: Theme.fontFamily
                font.pixelSize: Theme.scaled(13)
                font.bold: true
                color: item.stockColor
            }
        }
    }
}
