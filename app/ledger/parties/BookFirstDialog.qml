import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Asked for a new party without a book: says a book comes first. Its
// button, Enter or Escape closes it; a tap outside does not.
AlertBox {
    id: dialog
    objectName: "bookFirstDialog"
    parent: Overlay.overlay
    closePolicy: Popup.CloseOnEscape
    actions: [{ text: "خواندم" }]
    onTriggered: close()

    Image {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/alert.svg"
        sourceSize.width: 48
        sourceSize.height: 48
    }
    Label {
        objectName: "bookFirstText"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "برای ثبت طرف حساب ابتدا باید \n دفتر حساب ایجاد کنید."
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
}
