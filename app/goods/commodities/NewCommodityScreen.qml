import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A new commodity, optionally with an opening stock and its buy price.
// Closes with the stored commodity (`created`), or with nothing on back.
Page {
    id: screen
    objectName: "NewCommodityScreen"
    property alias controller: form.controller
    signal created(commodity commodity)

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: "کالا جدید"
        onBack: Routes.close(screen)
    }

    NewCommodityForm {
        id: form
        onCreated: commodity => {
            Ui.showTopMessage("ثبت کالا با موفقیت انجام شد", Enums.MySnackbarType.success)
            screen.created(commodity)
            Routes.close(screen)
        }
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onUnitMissing: message => {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
            unit.forceActiveFocus()
        }
    }

    Flickable {
        id: content
        anchors.fill: parent
        contentHeight: column.implicitHeight + 28
        clip: true

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: content.width - 28
            spacing: 16

            ImageAttachmentField {
                objectName: "commodityPhoto"
                Layout.alignment: Qt.AlignHCenter
                label: "افزودن عکس"
                transactionPhoto: false
                onPhotoPicked: file => form.photo = file
                onPhotoRemoved: form.photo = ""
            }
            FormTextField {
                objectName: "commodityName"
                Layout.fillWidth: true
                label: "نام کالا"
                maximumLength: 36
                onTextChanged: form.name = text
            }
            FormTextField {
                id: unit
                objectName: "commodityUnit"
                Layout.fillWidth: true
                label: "واحد"
                placeholderText: " کیلو، کارتن، عدد، لیتر...."
                maximumLength: 36
                onTextChanged: form.unit = text
            }
            FormTextField {
                objectName: "commodityDescription"
                Layout.fillWidth: true
                label: "معرفی"
                placeholderText: "معرفی(اختیاری)"
                maximumLength: 64
                onTextChanged: form.description = text
            }
            NumberField {
                objectName: "commoditySellPrice"
                suffix: "تومان"
                Layout.fillWidth: true
                label: "قیمت فروش"
                placeholderText: "قیمت فروش(اختیاری)"
                onTextChanged: form.sellPriceText = text
            }
            CheckBox {
                objectName: "openingStock"
                Layout.fillWidth: true
                text: "از این کالا در انبار دارم"
                font: Theme.smallTitle
                // The form decides: a tick without a unit is refused.
                checkable: false
                checked: form.hasStock
                Material.accent: Theme.teal
                onClicked: form.toggleStock()
            }
            NumberField {
                objectName: "openingQuantity"
                visible: form.openingUnit.length > 0
                Layout.fillWidth: true
                label: "چند " + form.openingUnit
                suffix: form.openingUnit
                lengthLimit: 11
                keepsPoint: true
                onTextChanged: form.quantityText = text
            }
            NumberField {
                objectName: "openingBuyPrice"
                suffix: "تومان"
                visible: form.openingUnit.length > 0
                Layout.fillWidth: true
                label: "قیمت خرید هر " + form.openingUnit
                onTextChanged: form.buyPriceText = text
            }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                visible: form.busy
                running: form.busy
            }
            FilledButton {
                objectName: "createCommodity"
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: !form.busy
                text: "ثبت کالا"
                onClicked: form.submit()
            }
        }
    }
}
