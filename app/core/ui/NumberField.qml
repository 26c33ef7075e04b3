import QtQuick
import Nilar

// A number field its screen holds itself (a price, a balance, a quantity):
// each change is rewritten by the field's rule as it comes (NumberFieldText),
// so `text` is at once what the field shows and what the screen sends. Its
// unit or currency is written at its end.
FormTextField {
    id: field
    property string suffix
    property font suffixFont: Theme.smallBody
    // At most this many characters shown, separators included.
    property int lengthLimit: 16
    // A typed point stays (a quantity's fraction) instead of going.
    property bool keepsPoint: false
    // A text to start from (a stored price), shown as given.
    property alias value: number.text

    NumberFieldText {
        id: number
        maximumLength: field.lengthLimit
        keepsPoint: field.keepsPoint
    }

    text: number.text
    inputMethodHints: (field.keepsPoint ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly) | Qt.ImhNoPredictiveText
    leftPadding: suffixText.implicitWidth + 2 * Theme.fieldPadding
    onTextEdited: field.cursorPosition = number.type(field.text, field.cursorPosition)

    Text {
        id: suffixText
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: Theme.fieldPadding
        anchors.verticalCenter: parent.verticalCenter
        text: field.suffix
        font: field.suffixFont
        color: Theme.surfaceTextVariant
    }
}
