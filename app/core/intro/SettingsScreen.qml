import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The settings page. None of its choices is offered yet: the switches stay
// off and the swatches do nothing; nothing is stored.
Page {
    id: page
    objectName: "SettingsScreen"

    background: Rectangle { color: Theme.pageBackground }

    // A switch that springs back: turning it changes nothing.
    component OffSwitch: Switch {
        checked: false
        onToggled: checked = false
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "تبدیل اعداد بزرگ به حروف"
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            OffSwitch { objectName: "wordsSwitch" }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "۱,۰۰۰,۰۰۰ تومان ← یک میلیون تومان"
            font: Theme.smallLabel
            color: Theme.mutedText
        }
        Rectangle { Layout.fillWidth: true; Layout.topMargin: 8; Layout.preferredHeight: 1; color: Theme.divider }
        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "تم تاریک"
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            OffSwitch { objectName: "darkThemeSwitch" }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }
        Label {
            textFormat: Text.PlainText
            Layout.topMargin: 12
            text: "تغییر رنگ برنامه"
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        Row {
            Layout.topMargin: 12
            spacing: 12
            Repeater {
                model: 4
                delegate: Rectangle {
                    required property int index
                    objectName: "colorSwatch" + index
                    width: 48
                    height: 48
                    radius: 24
                    color: Theme.swatchTeal
                    Image {
                        anchors.fill: parent
                        anchors.margins: 8
                        source: "qrc:/assets/images/check.svg"
                        sourceSize.width: 32
                        sourceSize.height: 32
                    }
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
