import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// Goods can only be bought or sold once the warehouse holds some. A tap
// outside or Escape closes it; "خواندم" (or Enter) closes it and reports
// `read`.
AlertBox {
    id: dialog
    objectName: "noGoodsDialog"
    property int direction: Enums.BookTransActionType.outcome
    signal read(int direction)

    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    actions: [{ text: "خواندم", color: Theme.titleColor, font: Theme.smallTitle }]
    onTriggered: {
        dialog.close()
        dialog.read(dialog.direction)
    }

    // Tinted whole: the "i" is a hole in the disc, so it shows white.
    IconImage {
        objectName: "noGoodsIcon"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 44
        Layout.preferredHeight: 44
        source: "qrc:/assets/images/top-info.svg"
        sourceSize.width: 44
        sourceSize.height: 44
        color: Theme.systemBlue
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "برای ثبت خرید و فروش کالا \n ابتدا کالا را به انبار اضافه کنید."
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
}
