import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One commodity of the warehouse: its stock, its movements, stock in and
// out, a movement's detail and delete, the edit screen and delete. It shows
// the store's record with this id, whichever record the store holds.
Page {
    id: screen
    objectName: "CommodityDetailScreen"
    property string commodityId
    readonly property CommodityController controller: GoodsShelf.sharedController()

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: commodityRecord.name
        onBack: Routes.close(screen)
        ToolButton {
            objectName: "editCommodity"
            Accessible.name: "ویرایش"
            icon.source: "qrc:/assets/images/edit.svg"
            icon.color: Theme.appBarForeground
            onClicked: Routes.open("editCommodity", { commodity: commodityRecord.commodity, controller: screen.controller })
        }
        ToolButton {
            objectName: "deleteCommodity"
            Accessible.name: "حذف"
            icon.source: "qrc:/assets/images/trash.svg"
            icon.color: Theme.appBarForeground
            onClicked: Ui.showConfirmDialog(screen,
                "با حذف این کالا نام این کالا از تمامی فاکتور ها حذف خواهد شد. \n \"" + Format.isolated(commodityRecord.name) + "\" حذف شود؟",
                "", null, () => screen.controller.deleteCommodity(screen.commodityId))
        }
    }

    CommodityRecord {
        id: commodityRecord
        commodityId: screen.commodityId
    }
    Component.onCompleted: {
        if (commodityRecord.needsMovements())
            controller.requestMovements(commodityId)
    }
    Connections {
        target: screen.controller
        function onMovementsFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onMovementDeleted() {
            detailSheet.close()
            Ui.showTopMessage("با موفقیت حذف شد", Enums.MySnackbarType.success)
        }
        function onCommodityDeleted(commodity: commodity) {
            if (commodity.id !== screen.commodityId)
                return
            Ui.showTopMessage("با موفقیت حذف شد", Enums.MySnackbarType.success)
            Routes.close(screen)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        CommodityStockCard {
            Layout.fillWidth: true
            record: commodityRecord
        }
        OutlinedCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: movements
                objectName: "movementList"
                anchors.fill: parent
                clip: true
                model: commodityRecord.movements
                delegate: WarehouseIOListItem {
                    width: ListView.view.width
                    showDivider: index > 0
                    onClicked: detailSheet.show(commodityRecord.movements, index)
                }
                Text {
                    objectName: "noMovements"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    visible: movements.count === 0
                    text: "هیچگونه ورود و خروج یا فاکتوری ثبت نشده"
                    font: Theme.mediumBody
                    color: Theme.surfaceTextVariant
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [{ name: "stockIn", text: "ورود", income: true }, { name: "stockOut", text: "خروج", income: false }]
                delegate: Button {
                    id: directionButton
                    required property var modelData
                    objectName: modelData.name
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: modelData.text
                    font: Theme.buttonFont
                    Material.foreground: Theme.buttonForeground
                    background: Rectangle { radius: 12; color: directionButton.modelData.income ? Theme.green : Theme.red }
                    onClicked: ioSheet.openFor(directionButton.modelData.income ? Enums.WarehouseIOType.income
                                                                                : Enums.WarehouseIOType.outcome)
                }
            }
        }
    }

    WarehouseIOSheet {
        id: ioSheet
        controller: screen.controller
        commodity: commodityRecord.commodity
    }
    WarehouseIODetailSheet {
        id: detailSheet
        commodityName: commodityRecord.name
        onDeleteRequested: movementId => Ui.showConfirmDialog(screen, "آیا از حذف این تراکنش اطمینان دارید؟", "", null,
                                                              () => screen.controller.deleteMovement(screen.commodityId, movementId))
    }
    // Not while the page is still coming in: an overlay opened during the
    // entrance leaves its dim behind after the load and takes the taps.
    LoadingOverlay { busy: screen.controller.busy && screen.StackView.status === StackView.Active }
}
