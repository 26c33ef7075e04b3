import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Money paid and goods sold (red) in the first column, on the right; money
// received and goods bought (green) in the second.
GridLayout {
    id: buttons
    signal money(int direction)
    signal goods(int direction)

    columns: 2
    rowSpacing: 6
    columnSpacing: 8

    Repeater {
        model: [
            { name: "moneyPaid", text: "پول دادم", red: true, money: true, direction: Enums.BookTransActionType.outcome },
            { name: "moneyReceived", text: "پول گرفتم", red: false, money: true, direction: Enums.BookTransActionType.income },
            { name: "goodsSold", text: "کالا فروختم", red: true, money: false, direction: Enums.BookTransActionType.outcome },
            { name: "goodsBought", text: "کالا خریدم", red: false, money: false, direction: Enums.BookTransActionType.income }
        ]
        delegate: Button {
            id: button
            required property var modelData
            objectName: modelData.name
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: modelData.text
            padding: 10
            contentItem: Text {
                textFormat: Text.PlainText
                text: button.text
                font: Theme.buttonFont
                color: Theme.primaryText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: Theme.buttonRadius
                readonly property color base: button.modelData.red ? Theme.red : Theme.green
                color: button.down ? Qt.lighter(base, 1.3) : base
            }
            onClicked: modelData.money ? buttons.money(modelData.direction) : buttons.goods(modelData.direction)
        }
    }
}
