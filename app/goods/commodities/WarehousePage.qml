import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The home's warehouse: the value of the goods in stock, a search and the
// user's commodities. A row opens the commodity's page; "کالای جدید" the
// new-commodity screen. The list follows the shared controller's latest
// state: a search's result, else the whole warehouse.
Page {
    id: page
    objectName: "WarehousePage"
    readonly property CommodityController controller: GoodsShelf.sharedController()

    background: Rectangle { color: Theme.pageBackground }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 0

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "ارزش کالاهای موجود(براساس آخرین قیمت خرید)"
            font: Theme.smallTitle
            color: Theme.titleColor
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 8
            implicitHeight: valueRow.implicitHeight + 24
            radius: 12
            color: Theme.card
            border.width: 0.5
            border.color: Theme.divider
            // The number laid out left to right, so that a minus stays in
            // front of it, then the unit after it, as every amount reads.
            Row {
                id: valueRow
                objectName: "stockValueLine"
                readonly property string text: GoodsShelf.stockValueText(SignedInUser.stockValue) + " تومان"
                anchors.centerIn: parent
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: "\u200E" + GoodsShelf.stockValueText(SignedInUser.stockValue)
                    font: Theme.mediumTitle
                    color: Theme.actionBlue
                }
                Text {
                    textFormat: Text.PlainText
                    text: "تومان"
                    font: Theme.mediumTitle
                    color: Theme.actionBlue
                }
            }
        }
        FormTextField {
            id: search
            objectName: "warehouseSearch"
            Layout.fillWidth: true
            Layout.topMargin: 12
            label: "جستجو در انبار"
            rightPadding: Theme.fieldPadding + 28
            leftPadding: Theme.fieldPadding + (text.length > 0 ? 28 : 0)
            onTextChanged: {
                if (page.controller)
                    page.controller.search(text)
            }
            Image {
                anchors.right: parent.right
                anchors.rightMargin: Theme.fieldPadding
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/assets/images/search.svg"
                sourceSize.width: 22
                sourceSize.height: 22
            }
            ToolButton {
                objectName: "clearSearch"
                visible: search.text.length > 0
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                icon.source: "qrc:/assets/images/close.svg"
                icon.width: 18
                icon.height: 18
                Accessible.name: "پاک کردن"
                onClicked: search.clear()
            }
        }
        OutlinedCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            ListView {
                id: list
                objectName: "warehouseList"
                anchors.fill: parent
                clip: true
                model: page.controller ? page.controller.list : null
                footer: Item { width: 1; height: 48 }
                delegate: CommodityListItem {
                    width: ListView.view.width
                    showDivider: index > 0
                    onClicked: Routes.open("commodityPage", { commodityId: commodityId })
                }
                Text {
                    objectName: "warehouseEmpty"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: list.count === 0
                    text: page.controller ? page.controller.emptyText : ""
                    font: Theme.mediumBody
                    color: Theme.surfaceTextVariant
                }
            }
        }
    }

    Button {
        objectName: "newCommodityButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16
        padding: 14
        icon.source: "qrc:/assets/images/add.svg"
        icon.color: Theme.buttonForeground
        text: "کالای جدید"
        font: Theme.buttonFont
        Material.foreground: Theme.buttonForeground
        background: Rectangle { radius: 12; color: Theme.seed }
        onClicked: Routes.open("newCommodity", { controller: page.controller })
    }
}
