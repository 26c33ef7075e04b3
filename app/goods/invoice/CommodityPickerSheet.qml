import QtQuick
import QtQuick.Layouts
import Nilar

// The commodity picker: a bottom sheet over the invoice that a tap outside
// or a drag down closes. It searches the commodities still offered; a tap on
// one closes the sheet and hands the commodity on.
BottomSheet {
    id: sheet
    objectName: "commodityPicker"
    property InvoiceForm form
    // An edited invoice's picker is a plain list: no search, no empty text
    // and no new commodity.
    property bool plainList: false
    signal picked(commodity commodity)
    signal newCommodityRequested()
    // A page pushed while the sheet is still leaving keeps the sheet's shade
    // over it, taking every tap: the page opens once the sheet is gone.
    property bool newCommodityAsked: false
    onClosed: {
        if (!newCommodityAsked)
            return
        newCommodityAsked = false
        newCommodityRequested()
    }

    height: parent ? parent.height * 0.7 : 0
    grip: true
    bodyPadding: 14
    onAboutToShow: {
        search.clear()
        form.picker.clearSearch()
    }

    RowLayout {
        spacing: 8
        Image {
            source: "qrc:/assets/images/commodity-box.svg"
            sourceSize.width: 24
            sourceSize.height: 24
        }
        Text {
            textFormat: Text.PlainText
            text: "انتخاب کالا"
            font: Theme.mediumTitle
            color: Theme.titleColor
        }
    }
    FormTextField {
        id: search
        objectName: "pickerSearch"
        labelBackground: sheet.sheetColor
        visible: !sheet.plainList
        Layout.fillWidth: true
        label: "جستجو در انبار"
        onTextEdited: sheet.form.picker.search(text)
    }
    ListView {
        id: list
        objectName: "pickerList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: sheet.form.picker
        delegate: CommodityListItem {
            width: ListView.view.width
            showDivider: index > 0
            onClicked: {
                const chosen = commodity
                sheet.close()
                sheet.picked(chosen)
            }
        }
        Text {
            objectName: "pickerEmpty"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: list.count === 0 && !sheet.plainList
            text: sheet.form.picker.emptyText
            font: Theme.mediumBody
            color: Theme.surfaceTextVariant
        }
    }
    FilledButton {
        objectName: "pickerNewCommodity"
        visible: !sheet.plainList
        Layout.fillWidth: true
        text: "کالای جدید"
        onClicked: {
            sheet.newCommodityAsked = true
            sheet.close()
        }
    }
}
