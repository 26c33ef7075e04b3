import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Said once: the list of recorded messages stays on this device. Its button,
// Enter or Escape closes it; a tap outside does not.
AlertBox {
    id: dialog
    objectName: "smsPrivacyNote"
    parent: Overlay.overlay
    closePolicy: Popup.CloseOnEscape
    actions: [{ text: "خواندم" }]
    onTriggered: close()

    Image {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/top-info.svg"
        sourceSize.width: 40
        sourceSize.height: 40
    }
    Label {
        objectName: "smsPrivacyText"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "لیست پیامک ها فقط در همین دستگاه ذخیره و نمایش داده میشوند. اگر از حساب کاربری در دستگاه دیگری استفاده میکنید، توجه کنید که در دستگاه دیگر لیست پیامک ها در دسترس نیست."
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
}
