import QtQuick
import QtQuick.Layouts
import Nilar

// One goods line of an entry's detail sheet: the commodity's name over its
// quantity, the line's total at the far end, and a rule above every line
// but the first.
ColumnLayout {
    id: goodsLine
    required property int index
    required property var modelData

    objectName: "detailLine_" + index
    spacing: 6

    Rectangle {
        objectName: "lineDivider"
        visible: goodsLine.index > 0
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            // Filling, the name lets the column take the line's room, which
            // puts the total at the far end; set against the line's start
            // whatever letter it opens with.
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Format.isolated(goodsLine.modelData.name)
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            Text {
                textFormat: Text.PlainText
                text: goodsLine.modelData.quantity
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Text {
            objectName: "lineTotal"
            textFormat: Text.PlainText
            text: goodsLine.modelData.total
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
    }
}
