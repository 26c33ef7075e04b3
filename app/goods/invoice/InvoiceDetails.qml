import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// An invoice's description, date, time, photo and SMS choice. The SMS box
// changes only when the check allows it: a tap asks (`smsToggled`).
ColumnLayout {
    id: details
    property InvoiceForm form
    property bool smsShown: true
    signal smsToggled()

    spacing: 10

    DescriptionArea {
        fieldName: "invoiceDescription"
        Layout.fillWidth: true
        doneKey: true
        text: details.form.description
        onTextChanged: details.form.description = text
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "invoiceDate"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "تاریخ: " + details.form.dateText
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        Button {
            objectName: "changeDate"
            flat: true
            text: "تغییر تاریخ"
            font: Theme.textButtonFont
            Material.foreground: Theme.primary
            onClicked: FormPickers.pickFormDate(details, picked => {
                if (picked)
                    details.form.date = FormPickers.applyPickedDateValue(details.form.date, picked)
            })
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            text: "ساعت: "
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        Text {
            objectName: "invoiceTime"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: details.form.timeText
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        Button {
            objectName: "changeTime"
            flat: true
            text: "تغییر ساعت"
            font: Theme.textButtonFont
            Material.foreground: Theme.primary
            onClicked: FormPickers.pickFormTime(details, details.form.timeSheetStart(), picked => {
                details.form.date = FormPickers.applyPickedTimeValue(details.form.date, picked)
            })
        }
    }
    ImageAttachmentField {
        Layout.alignment: Qt.AlignHCenter
        label: "تصویر ضمیمه"
        onPhotoPicked: file => details.form.photo = file
        onPhotoRemoved: details.form.photo = ""
    }
    CheckBox {
        objectName: "sendSms"
        visible: details.smsShown
        checkable: false
        checked: details.form.sendSms
        text: "ارسال پیامک اطلاع رسانی"
        font: Theme.mediumBody
        onClicked: details.smsToggled()
    }
}
