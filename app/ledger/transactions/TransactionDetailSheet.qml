import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One entry of a party in full: kind, amount, party, date and time, bank,
// description, photo and, for an invoice, its lines. Its edit, delete and
// share go through the opening page's controller, which answers the page:
// the page closes this sheet when the delete or the share is done.
BottomSheet {
    id: sheet
    objectName: "TransactionDetailSheet"
    property bookTransaction entry
    property accountParty party
    property TransactionsController controller

    // Unset until the first entry is shown.
    readonly property bool outcome: !!entry && entry.ioType === Enums.BookTransActionType.outcome
    title: EntryRows.detailTitle(entry)
    titleColor: "white"
    headerColor: outcome ? Theme.withAlpha(Theme.red, 0.9) : Theme.teal
    bodyPadding: 14

    // The entry's own photo, or none: never the one shown before.
    onEntryChanged: photo.showRecord(entry.imageId !== undefined ? entry.imageId : "",
                                     entry.imageType !== undefined ? entry.imageType : "")

    function askDelete() {
        Ui.showConfirmDialog(sheet.contentItem, EntryRows.deleteQuestion(sheet.entry), "", null,
                             () => sheet.controller.deleteTransaction(sheet.entry.id))
    }
    function edit() {
        const entry = sheet.entry
        sheet.close()
        Routes.open(EntryRows.editRoute(entry), { controller: sheet.controller, transaction: entry, party: sheet.party })
    }

    bandStart: ToolButton {
        objectName: "detailClose"
        Accessible.name: "بستن"
        icon.source: "qrc:/assets/images/close.svg"
        icon.color: Theme.appBarForeground
        onClicked: sheet.close()
    }
    bandEnd: ToolButton {
        objectName: "detailDelete"
        Accessible.name: "حذف"
        icon.source: "qrc:/assets/images/trash.svg"
        icon.color: Theme.appBarForeground
        onClicked: sheet.askDelete()
    }

    OutlinedCard {
        Layout.fillWidth: true
        innerPadding: 12
        implicitHeight: amount.implicitHeight + 24
        Text {
            id: amount
            objectName: "detailAmount"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: EntryRows.amountText(sheet.entry)
            font: Theme.largeTitle
            color: Theme.surfaceTextVariant
        }
    }
    Text {
        objectName: "detailSentence"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: EntryRows.detailSentence(sheet.entry, sheet.party.name)
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    OutlinedCard {
        objectName: "detailLines"
        Layout.fillWidth: true
        visible: sheet.entry.haveCommodity
        innerPadding: 8
        implicitHeight: Math.min(lineList.contentHeight + 16, (sheet.parent ? sheet.parent.height : 800) / 4)
        ListView {
            id: lineList
            anchors.fill: parent
            clip: true
            model: sheet.visible ? EntryRows.lineRows(sheet.entry) : []
            delegate: TransactionGoodsLine {
                width: ListView.view.width
            }
        }
    }
    OutlinedCard {
        Layout.fillWidth: true
        innerPadding: 10
        implicitHeight: details.implicitHeight + 20
        ColumnLayout {
            id: details
            width: parent.width
            spacing: 6
            DetailLine {
                objectName: "detailDate"
                Layout.fillWidth: true
                icon: "qrc:/assets/images/calendar.svg"
                font: Theme.mediumBody
                text: (sheet.entry.dateText !== undefined ? sheet.entry.dateText : "") + " - ساعت "
                      + (sheet.entry.timeText !== undefined ? sheet.entry.timeText : "")
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider; visible: bank.visible }
            DetailLine {
                id: bank
                objectName: "detailBank"
                Layout.fillWidth: true
                visible: sheet.entry.bank !== undefined
                icon: "qrc:/assets/images/bank.svg"
                font: Theme.mediumBody
                wraps: true
                text: EntryRows.bankLine(sheet.entry) + "   " + EntryRows.transferKindLine(sheet.entry)
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
            DetailLine {
                objectName: "detailDescription"
                Layout.fillWidth: true
                icon: "qrc:/assets/images/text-lines.svg"
                font: Theme.mediumBody
                text: "توضیحات : " + Format.isolated(sheet.entry.description !== undefined ? sheet.entry.description : "")
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
            DetailLine {
                Layout.fillWidth: true
                icon: "qrc:/assets/images/photo.svg"
                font: Theme.mediumBody
                text: "تصویر ضمیمه "
            }
            ImageAttachment { id: photo }
            AbstractButton {
                objectName: "detailPhoto"
                visible: photo.hasFile
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 120
                implicitHeight: 120
                onClicked: preview.open()
                contentItem: Image {
                    source: photo.fileUrl
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 120
                    sourceSize.height: 120
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        FilledButton {
            objectName: "detailEdit"
            Layout.fillWidth: true
            text: "ویرایش"
            icon.source: "qrc:/assets/images/edit.svg"
            onClicked: sheet.edit()
        }
        OutlinedButton {
            objectName: "detailShare"
            Layout.fillWidth: true
            text: "اشتراک گذاری"
            icon.source: "qrc:/assets/images/share.svg"
            onClicked: sheet.controller.shareTransaction(sheet.entry, sheet.party)
        }
    }
    ImagePreviewDialog {
        id: preview
        fileUrl: photo.fileUrl
        pixelSize: Qt.size(photo.pixelSize.width, photo.pixelSize.height)
        boxSize: Qt.size(256, 256)
    }
}
