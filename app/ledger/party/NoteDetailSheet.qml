import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// One note: its date and time, its text, and its delete action. It stays
// open until the deletion's answer comes, and then closes itself only.
BottomSheet {
    id: sheet
    objectName: "noteDetailSheet"
    required property PartyDetailController controller
    property accountPartyNote note
    readonly property bool dated: note.dateText !== undefined && note.dateText !== null

    bodyPadding: 12

    RowLayout {
        Layout.fillWidth: true
        ToolButton {
            objectName: "noteClose"
            Accessible.name: "بستن"
            icon.source: "qrc:/assets/images/close.svg"
            onClicked: sheet.close()
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "جزئیات یادداشت"
            font: Theme.smallTitle
            color: Theme.titleColor
        }
        ToolButton {
            objectName: "noteDelete"
            Accessible.name: "حذف"
            icon.source: "qrc:/assets/images/trash.svg"
            icon.color: Theme.destructive
            onClicked: Ui.showConfirmDialog(sheet.contentItem, "از حذف یادداشت اطمینان دارید؟", "", null,
                                            () => sheet.controller.deleteNote(sheet.note.id))
        }
    }
    OutlinedCard {
        Layout.fillWidth: true
        innerPadding: 12
        implicitHeight: box.implicitHeight + 2 * innerPadding
        ColumnLayout {
            id: box
            width: parent.width
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                visible: sheet.dated
                IconImage {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    source: "qrc:/assets/images/calendar.svg"
                    sourceSize.width: 20
                    sourceSize.height: 20
                    color: Theme.orange
                }
                Text {
                    objectName: "noteWhen"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.dated ? sheet.note.dateText + " - ساعت " + sheet.note.timeText : ""
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider; visible: sheet.dated }
            RowLayout {
                Layout.fillWidth: true
                IconImage {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    source: "qrc:/assets/images/action-note.svg"
                    sourceSize.width: 20
                    sourceSize.height: 20
                    color: Theme.orange
                }
                Text {
                    objectName: "noteDetailText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: sheet.note.text
                    // A note runs to 88 characters: the box holds it whole.
                    wrapMode: Text.Wrap
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
            }
        }
    }
    Connections {
        target: sheet.controller
        enabled: sheet.opened
        function onNoteDeleted() {
            sheet.close()
        }
    }
}
