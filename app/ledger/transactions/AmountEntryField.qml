import QtQuick
import Nilar

// The amount of an entry form: digits of any script, shown in Persian
// digits grouped by thousands as they are typed, with the currency after.
// The form holds the amount and its rule (how long, whether a point
// stays); the field shows it.
FormTextField {
    id: field
    objectName: "amountField"
    required property AmountForm form

    label: "مبلغ"
    text: form.amountText
    horizontalAlignment: TextInput.AlignHCenter
    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
    leftPadding: currency.implicitWidth + 2 * Theme.fieldPadding
    rightPadding: leftPadding

    onTextEdited: field.cursorPosition = field.form.typeAmount(field.text, field.cursorPosition)
    Component.onCompleted: {
        if (field.text.length === 0)
            field.forceActiveFocus()
    }

    Text {
        id: currency
        objectName: "amountCurrency"
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: Theme.fieldPadding
        anchors.verticalCenter: parent.verticalCenter
        text: field.form.amountInRial ? "ریال" : SignedInUser.activeBookCurrency
        font: Theme.mediumBody
        color: Theme.surfaceTextVariant
    }
}
