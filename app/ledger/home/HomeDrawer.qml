import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The side drawer: the picture at its head, then the destinations. The
// item of the current page is marked when it opens; a tap marks the item,
// reports its position and closes the drawer.
Drawer {
    id: drawer
    objectName: "homeDrawer"
    property int selectedIndex: 0
    signal itemChosen(int position)

    readonly property var titles: [
        "دفتر", "دفتر حساب جدید", "انبار", "بانک", "مبالغ", "پیامک بانک", "پروفایل",
        "بروزرسانی اطلاعات", "ثبت نظر", "اشتراک گذاری برنامه", "پشتیبانی"
    ]
    property int markedIndex: 0

    edge: Qt.RightEdge
    width: Math.min(parent ? parent.width * 0.75 : 300, 320)
    height: parent ? parent.height : 600
    onAboutToShow: markedIndex = selectedIndex
    background: Rectangle { color: Theme.surface }

    contentItem: Flickable {
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        contentHeight: column.implicitHeight
        clip: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                Layout.preferredHeight: 116
                Layout.preferredWidth: 116
                source: "qrc:/assets/images/on2.svg"
                sourceSize.width: 116
                sourceSize.height: 116
                fillMode: Image.PreserveAspectFit
            }

            Repeater {
                model: drawer.titles
                delegate: ColumnLayout {
                    id: entry
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0

                    ItemDelegate {
                        id: drawerItem
                        objectName: "drawerItem" + entry.index
                        Layout.fillWidth: true
                        highlighted: entry.index === drawer.markedIndex
                        contentItem: Text {
                            text: entry.modelData
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                            color: drawerItem.highlighted ? Theme.primary : Theme.bodyColor
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: {
                            drawer.markedIndex = entry.index
                            drawer.itemChosen(entry.index)
                            drawer.close()
                        }
                    }
                    // The page destinations end after the sixth item.
                    Rectangle {
                        visible: entry.index === 5
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        color: Theme.divider
                    }
                }
            }
        }
    }
}
