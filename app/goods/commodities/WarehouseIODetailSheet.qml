import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One movement: its total, what it was, its quantity, date, note and
// photo. A manual movement can be deleted here; an invoice's line cannot.
BottomSheet {
    id: sheet
    objectName: "warehouseIODetailSheet"
    property string commodityId
    property string commodityName
    // The texts of the movement shown, by the movement list's role names.
    property var texts: ({})
    readonly property bool income: texts.income === true
    signal deleteRequested(string movementId)

    function show(movements: CommodityMovementsModel, row: int) {
        texts = movements.textsAt(row)
        open()
    }

    sheetColor: Theme.movementSheet(income)
    bodyPadding: 0

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 16
            radius: 24
            color: sheet.income ? Theme.teal : Theme.movementHeaderRed
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.margins: 8
                RoundButton {
                    objectName: "closeMovement"
                    icon.source: "qrc:/assets/images/close.svg"
                    icon.color: Theme.appBarForeground
                    icon.width: 28
                    icon.height: 28
                    Material.background: Theme.scrim
                    onClicked: sheet.close()
                }
                Text {
                    objectName: "movementTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.texts.detailTitle ?? ""
                    font: Theme.mediumTitle
                    color: Theme.appBarForeground
                }
                RoundButton {
                    objectName: "deleteMovement"
                    opacity: sheet.texts.deletable === true ? 1 : 0
                    enabled: sheet.texts.deletable === true
                    icon.source: "qrc:/assets/images/trash.svg"
                    icon.color: Theme.appBarForeground
                    icon.width: 28
                    icon.height: 28
                    Material.background: Theme.scrim
                    onClicked: sheet.deleteRequested(sheet.texts.movementId ?? "")
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.margins: 14
            implicitHeight: total.implicitHeight + 24
            radius: 12
            color: Theme.card
            border.width: 0.5
            border.color: Theme.fieldBorder
            Text {
                id: total
                objectName: "movementTotal"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: (sheet.texts.totalText ?? "") + " تومان"
                font: Theme.mediumTitle
                color: Theme.titleColor
            }
        }
        Text {
            objectName: "movementSentence"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: sheet.texts.detailSentence ?? ""
            font: Theme.mediumBody
            color: Theme.mutedText
        }
        OutlinedCard {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            implicitHeight: lineRow.implicitHeight + 16
            RowLayout {
                id: lineRow
                width: parent.width
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    text: Format.isolated(sheet.commodityName)
                    elide: Text.ElideRight
                    font: Theme.smallTitle
                    color: Theme.titleColor
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    horizontalAlignment: Text.AlignHCenter
                    text: "(" + (sheet.texts.amountText ?? "") + ")"
                    font: Theme.smallBody
                    color: Theme.bodyColor
                }
                Text {
                    textFormat: Text.PlainText
                    text: (sheet.texts.totalText ?? "") + "  تومان"
                    font: Theme.smallBody
                    color: Theme.bodyColor
                }
            }
        }
        OutlinedCard {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 14
            implicitHeight: details.implicitHeight + 16
            ColumnLayout {
                id: details
                width: parent.width
                spacing: 6
                DetailLine {
                    Layout.fillWidth: true
                    icon: "qrc:/assets/images/calendar.svg"
                    text: (sheet.texts.dateText ?? "") + " - ساعت " + (sheet.texts.timeText ?? "")
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.divider }
                DetailLine {
                    Layout.fillWidth: true
                    icon: "qrc:/assets/images/text-lines.svg"
                    text: "توضیحات : " + Format.isolated(sheet.texts.description ?? "")
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.divider }
                DetailLine {
                    Layout.fillWidth: true
                    icon: "qrc:/assets/images/photo.svg"
                    text: "تصویر ضمیمه "
                }
                Image {
                    visible: (sheet.texts.imageSource ?? "").length > 0
                    Layout.preferredWidth: 120
                    Layout.preferredHeight: 120
                    source: sheet.texts.imageSource ?? ""
                    fillMode: Image.PreserveAspectCrop
                }
            }
        }
    }
}
