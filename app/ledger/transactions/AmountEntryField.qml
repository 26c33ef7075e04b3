import QtQuick
import Nilar

// The amount of an entry form: digits of any script, shown in Persian
// digits grouped by thousands as they are typed, with the currency after.
FormTextField {
    id: field
    objectName: "amountField"
    // Whole Rial, or undefined.
    property var prefilledAmount
    // The text is Rial whatever the book's currency.
    property bool inRial: false

    label: "مبلغ"
    horizontalAlignment: TextInput.AlignHCenter
    maximumLength: 18
    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
    leftPadding: currency.implicitWidth + 2 * Theme.fieldPadding
    rightPadding: leftPadding

    onTextEdited: {
        const edit = AmountField.rewrite(field.text, field.cursorPosition)
        if (edit.text !== field.text)
            field.text = edit.text
        field.cursorPosition = edit.cursor
    }
    Component.onCompleted: {
        field.text = AmountField.startText(field.prefilledAmount, SignedInUser.activeBookCurrencyKind)
        if (field.text.length === 0)
            field.forceActiveFocus()
    }

    Text {
        id: currency
        objectName: "amountCurrency"
        anchors.left: parent.left
        anchors.leftMargin: Theme.fieldPadding
        anchors.verticalCenter: parent.verticalCenter
        text: field.inRial ? "ریال" : SignedInUser.activeBookCurrency
        font: Theme.mediumBody
        color: Theme.surfaceTextVariant
    }
}
