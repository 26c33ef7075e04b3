import QtQuick
import QtQuick.Layouts
import Nilar

// The date and the time of a form, each with its button that opens its
// sheet. The form keeps the value; the rows report what the user picked.
ColumnLayout {
    id: rows
    property date formDate
    signal formDatePicked(date value)

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "dateText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "تاریخ: " + Format.formatJalaliLongDate(rows.formDate)
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        LinkButton {
            objectName: "changeDate"
            text: "تغییر تاریخ"
            onClicked: FormPickers.pickFormDate(rows, picked => {
                if (picked)
                    rows.formDatePicked(FormPickers.applyPickedDateValue(rows.formDate, picked))
            })
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "timeText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "ساعت: " + Format.formatTime(rows.formDate)
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        LinkButton {
            objectName: "changeTime"
            text: "تغییر ساعت"
            // Dismissing the sheet leaves the time as it was.
            onClicked: FormPickers.pickFormTime(rows, rows.formDate, picked => {
                if (picked)
                    rows.formDatePicked(FormPickers.applyPickedTimeValue(rows.formDate, picked))
            })
        }
    }
}
