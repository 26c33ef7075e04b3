import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// The period of a party statement: the whole span, the last week, the last
// month or two picked days. "ساخت گزارش" hands the period on; the sheet
// stays open until the page closes it (the statement is ready).
BottomSheet {
    id: sheet
    objectName: "reportRangeSheet"
    property string partyName
    // While the statement is being built another one is not asked for.
    property bool building: false
    readonly property ReportRange range: ReportRange {}
    signal confirmed(date from, date to)

    // Opens on "همه" with the oldest and newest entry's dates.
    function openOn(allFrom, allTo) {
        range.start(allFrom, allTo)
        open()
    }

    title: "گزارش (" + Format.isolated(partyName) + ")"
    headerColor: Theme.peach
    titleFont: Theme.smallTitle
    bodyPadding: 12

    OutlinedCard {
        Layout.fillWidth: true
        innerPadding: 10
        implicitHeight: rows.implicitHeight + 2 * innerPadding
        ColumnLayout {
            id: rows
            width: parent.width
            spacing: 6
            RowLayout {
                spacing: 8
                IconImage {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    source: "qrc:/assets/images/calendar.svg"
                    sourceSize.width: 20
                    sourceSize.height: 20
                    color: Theme.orange
                }
                Text { textFormat: Text.PlainText; text: "بازه زمانی گزارش را انتخاب کنید"; font: Theme.mediumBody; color: Theme.bodyColor }
            }
            Repeater {
                model: [{ label: "از تاریخ:", name: "rangeFrom" }, { label: "تا تاریخ:", name: "rangeTo" }]
                delegate: ColumnLayout {
                    id: endRow
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider; visible: endRow.index > 0 }
                    RowLayout {
                        Layout.fillWidth: true
                        Text { textFormat: Text.PlainText; text: endRow.modelData.label; font: Theme.mediumBody; color: Theme.surfaceTextVariant }
                        Text {
                            objectName: endRow.modelData.name + "Text"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: endRow.index === 0 ? sheet.range.fromText : sheet.range.toText
                            font: Theme.mediumBody
                            color: Theme.bodyColor
                        }
                        LinkButton {
                            objectName: endRow.modelData.name + "Change"
                            text: "تغییر تاریخ"
                            onClicked: PickerSheets.openJalaliDateSheet(sheet.contentItem, day => {
                                if (!day)
                                    return
                                if (endRow.index === 0)
                                    sheet.range.setStart(day)
                                else
                                    sheet.range.setEnd(day)
                            })
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: sheet.range.choices
                    delegate: PartyChip {
                        required property string modelData
                        required property int index
                        objectName: "rangeChoice" + index
                        text: modelData
                        checked: sheet.range.selected === index
                        // A tap turns an unmarked chip on; the marked one
                        // reports itself turned off, and stays marked.
                        onClicked: sheet.range.choose(index, !checked)
                    }
                }
            }
        }
    }
    FilledButton {
        objectName: "buildReport"
        Layout.fillWidth: true
        enabled: !sheet.building
        text: "ساخت گزارش"
        onClicked: sheet.confirmed(sheet.range.from, sheet.range.to)
    }
}
