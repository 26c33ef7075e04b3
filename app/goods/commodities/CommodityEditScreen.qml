import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A commodity's name, unit, description, sale price and photo. Saving
// without a change closes at once; a save closes with the changed
// commodity (`saved`).
Page {
    id: screen
    objectName: "CommodityEditScreen"
    property alias controller: form.controller
    property alias commodity: form.commodity
    signal saved(commodity commodity)

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: "ویرایش  (" + Format.isolated(form.commodity.name) + ")"
        onBack: Routes.close(screen)
    }

    CommodityEditForm {
        id: form
        onSaved: commodity => {
            Ui.showTopMessage("با موفقیت ذخیره شد", Enums.MySnackbarType.success)
            screen.saved(commodity)
            Routes.close(screen)
        }
        onUnchanged: Routes.close(screen)
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
    }

    Flickable {
        id: content
        anchors.fill: parent
        contentHeight: column.implicitHeight + 56
        clip: true

        ColumnLayout {
            id: column
            x: 14
            y: 24
            width: content.width - 28
            spacing: 14

            ImageAttachmentField {
                objectName: "commodityPhoto"
                Layout.alignment: Qt.AlignHCenter
                label: "تغییر عکس"
                imageId: form.imageId
                transactionPhoto: false
                // The edit call cannot take a stored photo away: a tap
                // replaces it instead.
                removable: false
                onPhotoPicked: file => form.pickPhoto(file)
            }
            FormTextField {
                objectName: "editName"
                Layout.fillWidth: true
                label: "نام"
                maximumLength: form.nameLimit
                text: form.name
                onTextChanged: form.name = text
            }
            Text {
                objectName: "nameOverLimit"
                textFormat: Text.PlainText
                visible: form.nameOverLimit
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "نام این کالا بیش از ۳۳ حرف است؛ فقط می توانید آن را کوتاه کنید"
                font: Theme.smallBody
                color: Theme.red
            }
            FormTextField {
                objectName: "editUnit"
                Layout.fillWidth: true
                label: "واحد"
                maximumLength: 33
                text: form.unit
                onTextChanged: form.unit = text
            }
            DescriptionArea {
                fieldName: "editDescription"
                Layout.fillWidth: true
                text: form.description
                onTextChanged: form.description = text
            }
            NumberField {
                objectName: "editSellPrice"
                Layout.fillWidth: true
                label: "قیمت فروش"
                suffix: "تومان"
                value: form.sellPriceText
                onTextChanged: form.sellPriceText = text
            }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: form.busy
                running: form.busy
            }
            FilledButton {
                objectName: "saveCommodity"
                Layout.fillWidth: true
                visible: !form.busy
                text: "ذخیره  تغییرات"
                onClicked: form.submit()
            }
        }
    }
}
