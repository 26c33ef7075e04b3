import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// An invoice's lines in a bordered box that scrolls once it is a quarter of
// the window tall; hidden while there is no line.
Rectangle {
    id: box
    property InvoiceForm form
    signal removeLine(invoiceLine line)

    visible: form.lines.count > 0
    implicitHeight: Math.min(list.contentHeight + 2, Layout.maximumHeight)
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: Theme.divider

    ListView {
        id: list
        objectName: "invoiceLines"
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        model: box.form.lines
        boundsBehavior: Flickable.StopAtBounds
        delegate: InvoiceLineRow {
            width: ListView.view.width
            showDivider: index > 0
            onRemove: box.removeLine(line)
        }
    }
}
