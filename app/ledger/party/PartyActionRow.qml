import QtQuick
import Nilar

// The four actions of the party page, centred in a wrapping row; each tap
// reports its AccountPartyActionType.
Item {
    id: row
    signal triggered(int action)

    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(row.width, implicitWidthOfTiles)
        readonly property real implicitWidthOfTiles: {
            let sum = 0
            for (let i = 0; i < tiles.count; ++i)
                sum += tiles.itemAt(i).implicitWidth
            return sum + spacing * (tiles.count - 1) + 1
        }
        spacing: 14
        Repeater {
            id: tiles
            model: [
                { label: "تماس", color: Theme.teal, icon: "action-call", action: Enums.AccountPartyActionType.call },
                { label: "پیامک", color: Theme.orange, icon: "action-message", action: Enums.AccountPartyActionType.message },
                { label: "یادداشت", color: Theme.amber, icon: "action-note", action: Enums.AccountPartyActionType.note },
                { label: "گزارش", color: Theme.lime, icon: "action-report", action: Enums.AccountPartyActionType.report }
            ]
            delegate: ActionTile {
                required property var modelData
                objectName: "action-" + modelData.icon
                label: modelData.label
                itemColor: modelData.color
                iconSource: "qrc:/assets/images/" + modelData.icon + ".svg"
                onClicked: row.triggered(modelData.action)
            }
        }
    }
}
