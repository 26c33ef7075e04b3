import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Says the invoice was stored and offers its document; only its buttons
// close it. Every way out leads on with the stored entry.
AlertBox {
    id: dialog
    objectName: "invoiceSavedDialog"
    property InvoiceForm form
    property bookTransaction entry
    signal issueInvoice(bookTransaction entry)
    signal backToParty(bookTransaction entry)

    function show(stored) {
        entry = stored
        open()
    }

    actions: [{ text: "صدور فاکتور", bold: true }, { text: "بازگشت" }]
    onTriggered: index => {
        close()
        if (index === 0)
            issueInvoice(entry)
        else
            backToParty(entry)
    }

    Image {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/invoice-saved.svg"
        sourceSize.width: 72
        sourceSize.height: 72
    }
    Text {
        objectName: "invoiceSavedText"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: dialog.form.savedText
        font: Theme.mediumTitle
        color: Theme.titleColor
    }
}
