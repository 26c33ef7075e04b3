import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The period radios of the status card and, at the row's other end, the
// switch between the net and the separate sums.
RowLayout {
    id: row
    required property PartiesController controller
    spacing: 0

    RowLayout {
        objectName: "dateFilterKey"
        spacing: 0
        Repeater {
            model: [
                { text: "امروز", period: Enums.DateFilter.today, name: "periodToday" },
                { text: "ماه\u200c\u200cجاری", period: Enums.DateFilter.thisMonth, name: "periodThisMonth" },
                { text: "کل", period: Enums.DateFilter.total, name: "periodTotal" }
            ]
            delegate: RadioButton {
                id: radio
                required property var modelData
                objectName: radio.modelData.name
                text: radio.modelData.text
                font.family: Theme.fontFamily
                // The controller's period decides; a click only asks.
                checkable: false
                checked: row.controller.period === radio.modelData.period
                onClicked: row.controller.summarizePeriod(radio.modelData.period)
            }
        }
    }
    Item { Layout.fillWidth: true }
    Switch {
        objectName: "seprateStatusKey"
        checkable: false
        checked: row.controller.separateSums
        onClicked: row.controller.toggleSeparateSums(!checked)
    }
    Label { textFormat: Text.PlainText; text: "تفکیک"; font: Theme.mediumBody; color: Theme.bodyColor }
}
