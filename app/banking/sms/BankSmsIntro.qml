import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// What the page says before any message is shown.
ColumnLayout {
    id: intro
    signal readRequested()
    spacing: 12

    Label {
        objectName: "bankSmsIntroTitle"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "پیامک های بانکی اینجا نمایش داده میشوند"
        font: Theme.mediumTitle
        color: Theme.titleColor
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "برای ثبت تراکنش های بانکی، امکان خواندن پیامک را فعال کنید"
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    FilledButton {
        objectName: "readSmsButton"
        Layout.alignment: Qt.AlignHCenter
        text: "خواندن پیامک"
        icon.source: "qrc:/assets/images/action-message.svg"
        onClicked: intro.readRequested()
    }
}
