import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Which senders' notices to show: one row per sender, ticked ones kept.
BottomSheet {
    id: sheet
    objectName: "bankSmsSendersSheet"
    required property BankSmsController controller

    title: "انتخاب شماره یا نام بانک ها"
    height: parent ? parent.height * 0.8 : 600

    Label {
        objectName: "sendersNote"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: "شماره ها یا نام بانک هایی که از آنها پیامک \"واریز\" و \"برداشت\" دریافت میکنید را انتخاب کنید."
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    OutlinedCard {
        objectName: "sendersCard"
        Layout.fillWidth: true
        Layout.fillHeight: true
        ListView {
            objectName: "senderRows"
            anchors.fill: parent
            clip: true
            model: sheet.controller.senders
            delegate: RowLayout {
                id: row
                required property int index
                required property string sender
                required property string body
                required property bool selected
                width: ListView.view.width
                PlainCheckBox {
                    objectName: "senderCheck_" + row.sender
                    Layout.preferredWidth: 1
                    Layout.fillWidth: true
                    text: row.sender
                    checked: row.selected
                    onToggled: sheet.controller.tickSender(row.index, checked)
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 1
                    Layout.fillWidth: true
                    Layout.maximumHeight: 40
                    text: row.body
                    clip: true
                    elide: Text.ElideRight
                    font: Theme.smallBody
                    color: Theme.surfaceTextVariant
                }
            }
        }
    }
    FilledButton {
        objectName: "submitSenders"
        Layout.fillWidth: true
        text: "ثبت شماره ها"
        onClicked: if (sheet.controller.submitSenders()) sheet.close()
    }
}
