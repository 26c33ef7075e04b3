import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The first run's word to a user without a book: a book comes before
// parties. A tap outside or its button closes it.
AlertBox {
    id: dialog
    objectName: "createBookFirstDialog"
    parent: Overlay.overlay
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    actions: [{ text: "خواندم", color: Theme.systemBlue }]
    onTriggered: close()

    Image {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/info.svg"
        sourceSize.width: 44
        sourceSize.height: 44
    }
    Label {
        objectName: "createBookFirstText"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.topMargin: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "برای مدیریت طرفحساب ها و مشتریان  \n ابتدا دفترحساب ایجاد کنید."
        font: Theme.style(14, Font.Medium)
        color: Theme.bodyColor
    }
}
