import QtQuick
import QtQuick.Layouts
import Nilar

// Picks a Jalali day on three wheels (year, month, day from left to right)
// between 1391 and `lastYear`; "انتخاب امروز" turns them to today.
PickerCard {
    id: sheet
    objectName: "jalaliDateSheet"
    property jalaliDate initialDate
    property int lastYear: 1391

    title: "انتخاب تاریخ"
    value: wheels.selected

    JalaliDateWheels {
        id: wheels
        Component.onCompleted: start(sheet.initialDate, sheet.lastYear)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: sheet.height * 0.3
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        spacing: 4
        WheelColumn {
            objectName: "yearWheel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            texts: wheels.years
            selectedIndex: wheels.yearIndex
            onTurned: index => wheels.turnYear(index)
        }
        WheelColumn {
            objectName: "monthWheel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            texts: wheels.months
            selectedIndex: wheels.monthIndex
            onTurned: index => wheels.turnMonth(index)
        }
        WheelColumn {
            objectName: "dayWheel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            texts: wheels.days
            selectedIndex: wheels.dayIndex
            onTurned: index => wheels.turnDay(index)
        }
    }
    LinkButton {
        objectName: "chooseToday"
        Layout.alignment: Qt.AlignHCenter
        text: "انتخاب امروز"
        onClicked: wheels.chooseToday()
    }
}
