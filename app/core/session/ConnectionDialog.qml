import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A start-up connection problem. Only its one button closes it.
AlertBox {
    id: dialog
    property string title
    property string body
    property url icon
    signal retry()

    actions: [{ text: "تلاش مجدد", color: Theme.systemBlue, font: Theme.smallTitle }]
    onTriggered: {
        dialog.close()
        dialog.retry()
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: dialog.title
        font: Theme.mediumTitle
        color: Theme.titleColor
    }
    Image {
        Layout.alignment: Qt.AlignHCenter
        source: dialog.icon
        sourceSize.width: 56
        sourceSize.height: 56
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: dialog.body
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
}
