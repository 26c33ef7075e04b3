import QtQuick
import QtQuick.Layouts
import Nilar

// Picks an hour and a minute on two wheels; "انتخاب اکنون" turns them to
// the current time.
PickerCard {
    id: sheet
    objectName: "timeSheet"
    property timeValue initialTime

    title: "انتخاب زمان"
    value: wheels.selected

    TimeWheels {
        id: wheels
        Component.onCompleted: start(sheet.initialTime)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: sheet.height * 0.3
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        spacing: 4
        WheelColumn {
            objectName: "hourWheel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            texts: wheels.hours
            selectedIndex: wheels.hourIndex
            onTurned: index => wheels.turnHour(index)
        }
        Text {
            textFormat: Text.PlainText
            text: ":"
            font: Theme.largeTitle
            color: Theme.titleColor
        }
        WheelColumn {
            objectName: "minuteWheel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            texts: wheels.minutes
            selectedIndex: wheels.minuteIndex
            onTurned: index => wheels.turnMinute(index)
        }
    }
    LinkButton {
        objectName: "chooseNow"
        Layout.alignment: Qt.AlignHCenter
        text: "انتخاب اکنون"
        onClicked: wheels.chooseNow()
    }
}
