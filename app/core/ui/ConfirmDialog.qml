import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A yes/no question after a message ("حذف شود؟"). A tap outside leaves it
// open; each answer closes it and then runs its action. Escape (the back
// action) puts the question away unanswered, and only the question: a sheet
// that asked it stays.
AlertBox {
    id: dialog
    objectName: "confirmDialog"
    property string message
    property string question
    property var noAction: function() {}
    property var yesAction: function() {}
    closePolicy: Popup.CloseOnEscape

    actions: [
        { text: "خیر", color: Theme.titleColor, font: Theme.smallTitle },
        { text: "بله", color: Theme.destructive, font: Qt.font({ family: Theme.fontFamily, pixelSize: Theme.scaled(13.5), weight: Font.DemiBold }) }
    ]
    onTriggered: index => {
        dialog.close()
        const action = index === 0 ? dialog.noAction : dialog.yesAction
        if (action)
            action()
    }

    Image {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/alert.svg"
        sourceSize.width: 38
        sourceSize.height: 38
    }
    Text {
        objectName: "confirmText"
        Layout.fillWidth: true
        Layout.topMargin: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.RichText
        font: Theme.smallTitle
        color: Theme.titleColor
        // The question follows the message in a lighter style.
        // As typed: rich text would read markup in a name, and fold a line
        // break into a blank.
        text: Ui.asMarkup(dialog.message) + " " + "<span style=\"font-size:" + Theme.mediumBody.pixelSize + "px; font-weight:500\">"
              + Ui.asMarkup(dialog.question) + "</span>"
    }
}
