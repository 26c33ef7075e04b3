import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A single yes/no question ("برای خروج از حساب کاربری اطمینان دارید؟").
AlertBox {
    id: alert
    objectName: "yesNoAlert"
    property string question
    property var noAction: function() {}
    property var yesAction: function() {}
    // Escape (the back action) puts the question away unanswered; a tap
    // outside does not.
    closePolicy: Popup.CloseOnEscape

    actions: [
        { text: "خیر", color: Theme.systemBlue, font: Theme.mediumBody },
        { text: "بله", color: Theme.systemBlue, font: Qt.font({ family: Theme.fontFamily, pixelSize: Theme.mediumBody.pixelSize, weight: Font.DemiBold }) }
    ]
    onTriggered: index => {
        alert.close()
        const action = index === 0 ? alert.noAction : alert.yesAction
        if (action)
            action()
    }

    Image {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/question.svg"
        sourceSize.width: 32
        sourceSize.height: 32
    }
    Text {
        objectName: "yesNoQuestion"
        Layout.fillWidth: true
        Layout.topMargin: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: alert.question
        font.family: Theme.fontFamily
        font.pixelSize: Theme.mediumBody.pixelSize
        font.weight: Font.Medium
        font.letterSpacing: 0
        color: Theme.bodyColor
    }
}
