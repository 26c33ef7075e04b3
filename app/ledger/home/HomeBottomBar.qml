import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The bottom bar's five items. The current one is drawn highlighted only
// when `highlighted` says so (pages without an item of their own keep the
// first one, unmarked); a tap reports the item's position.
ToolBar {
    id: bar
    objectName: "homeBottomBar"
    property int currentIndex: 0
    property bool highlighted: true
    signal itemTapped(int position)

    readonly property var titles: ["دفتر", "انبار", "بانک", "مبالغ", "پروفایل"]

    implicitHeight: 60
    background: Rectangle {
        color: Theme.bottomBarBackground
        Rectangle { width: parent.width; height: 1; color: Theme.divider }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.titles
            delegate: ItemDelegate {
                id: item
                required property string modelData
                required property int index
                readonly property bool marked: bar.highlighted && index === bar.currentIndex
                objectName: "bottomBarItem" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentItem: Column {
                    spacing: 4
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 28
                        height: 4
                        radius: 2
                        color: item.marked ? Theme.primary : "transparent"
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: item.modelData
                        textFormat: Text.PlainText
                        font: Theme.bottomBarLabel
                        color: item.marked ? Theme.primary : Theme.surfaceTextVariant
                    }
                }
                onClicked: bar.itemTapped(index)
            }
        }
    }
}
