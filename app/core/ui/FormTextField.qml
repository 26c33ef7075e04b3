import QtQuick
import QtQuick.Controls.Material
import Nilar

// The sign-in screens' field: an outlined box whose label is its hint and
// floats onto the border once the field is in use.
TextField {
    id: field
    property string label
    property bool obscured: false
    // What the field lies on: the floating label's box takes its colour to
    // cut the border under the label. A field on a sheet gives the sheet's.
    property color labelBackground: Theme.pageBackground

    padding: Theme.fieldPadding
    topPadding: Theme.fieldPadding
    bottomPadding: Theme.fieldPadding
    font.family: Theme.fontFamily
    font.pixelSize: Theme.scaled(14)
    color: Theme.bodyColor
    placeholderText: label
    placeholderTextColor: Theme.surfaceTextVariant
    // Right-aligned whatever the script typed, digits included.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    horizontalAlignment: TextInput.AlignRight
    echoMode: obscured ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: obscured ? Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                               : Qt.ImhNoPredictiveText
    selectByMouse: true

    background: Rectangle {
        implicitHeight: 52
        radius: Theme.fieldRadius
        color: "transparent"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.fieldBorder

        // The floating label, at the start of the top border.
        Rectangle {
            objectName: "floatingLabel"
            visible: field.activeFocus || field.length > 0
            x: parent.width - width - 12
            y: -height / 2
            width: floating.implicitWidth + 8
            height: floating.implicitHeight
            color: field.labelBackground
            Text {
                id: floating
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: field.label
                font: Theme.fieldLabelFont
                color: field.activeFocus ? Theme.primary : Theme.surfaceTextVariant
            }
        }
    }
}
