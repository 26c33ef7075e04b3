import QtQuick
import Nilar

// A number field of the invoice sheets: at most 16 characters, digits on
// the keyboard, and its unit or currency written at its end.
FormTextField {
    id: field
    property string suffix

    maximumLength: 16
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    leftPadding: suffixText.implicitWidth + 2 * Theme.fieldPadding

    Text {
        id: suffixText
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: Theme.fieldPadding
        anchors.verticalCenter: parent.verticalCenter
        text: field.suffix
        font: Theme.smallBody
        color: Theme.surfaceTextVariant
    }
}
