import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The card of an entry form: date, time, photo and the notification SMS.
// The form keeps the values; the card reports what the user picked. The
// notification switch only asks: it follows `sendNotificationSms`.
OutlinedCard {
    id: card
    property date formDate
    property bool sendNotificationSms: false
    // An edit has no notification SMS and shows the entry's stored photo.
    property bool notificationShown: true
    property string storedImageId
    property string storedImageType
    signal formDatePicked(date value)
    signal imagePicked(string file)
    signal notificationTapped()

    implicitHeight: rows.implicitHeight + 2 * innerPadding

    ColumnLayout {
        id: rows
        width: parent.width
        spacing: 4

        DateTimeRows {
            Layout.fillWidth: true
            formDate: card.formDate
            onFormDatePicked: value => card.formDatePicked(value)
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
        ImageAttachmentField {
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: "تصویر ضمیمه"
            imageId: card.storedImageId
            imageType: card.storedImageType
            onPhotoPicked: file => card.imagePicked(file)
            onPhotoRemoved: card.imagePicked("")
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider; visible: card.notificationShown }
        RowLayout {
            Layout.fillWidth: true
            visible: card.notificationShown
            Switch {
                objectName: "notificationSwitch"
                checkable: false
                checked: card.sendNotificationSms
                Material.accent: Theme.orange
                onClicked: card.notificationTapped()
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "ارسال پیامک اطلاع رسانی"
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
        }
    }
}
