import QtQuick
import QtQuick.Layouts
import Nilar

// The two segments of the party page: its amounts and its notes. The thumb
// is light blue on the amounts and amber on the notes.
Rectangle {
    id: tabs
    property int segment: Enums.SegmentType.transactions

    implicitHeight: 36
    radius: 10
    color: Theme.card
    border.width: 0.5
    border.color: Theme.divider

    Rectangle {
        x: tabs.segment === Enums.SegmentType.transactions ? tabs.width / 2 : 2
        y: 2
        width: tabs.width / 2 - 2
        height: tabs.height - 4
        radius: 8
        color: tabs.segment === Enums.SegmentType.notes ? Theme.amber : Theme.skyBlue
        Behavior on x { NumberAnimation { duration: 150 } }
    }
    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: [
                { name: "segmentTransactions", text: "مبالغ", segment: Enums.SegmentType.transactions },
                { name: "segmentNotes", text: "یادداشت ها", segment: Enums.SegmentType.notes }
            ]
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                objectName: modelData.name
                Layout.fillWidth: true
                Layout.fillHeight: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.scaled(14)
                font.bold: true
                color: Theme.titleColor
                TapHandler { onTapped: tabs.segment = parent.modelData.segment }
            }
        }
    }
}
