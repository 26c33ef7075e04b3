import QtQuick
import QtQuick.Controls.Material
import QtQuick.Shapes
import Nilar

// The sign-in screens' field: an outlined box whose label is its hint and
// floats onto the border once the field is in use.
TextField {
    id: field
    property string label
    property bool obscured: false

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

    background: Item {
        id: frame
        implicitHeight: 52
        readonly property bool floating: field.activeFocus || field.length > 0
        // The label's room in the top border, at its start (the right).
        readonly property real gapEnd: width - 12
        readonly property real gapStart: floating ? gapEnd - floatingLabel.implicitWidth - 8 : gapEnd
        readonly property real r: Theme.fieldRadius
        readonly property real lineWidth: field.activeFocus ? 2 : 1
        readonly property real half: lineWidth / 2
        // Drawn on the field's own line, so the border shows whatever lies
        // under the field: the label sits in a gap of the top border, not
        // on a box of another colour.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: frame.lineWidth
                strokeColor: field.activeFocus ? Theme.primary : Theme.fieldBorder
                fillColor: "transparent"
                startX: frame.gapEnd; startY: frame.half
                PathLine { x: frame.width - frame.r; y: frame.half }
                PathArc { x: frame.width - frame.half; y: frame.r; radiusX: frame.r - frame.half; radiusY: frame.r - frame.half }
                PathLine { x: frame.width - frame.half; y: frame.height - frame.r }
                PathArc { x: frame.width - frame.r; y: frame.height - frame.half; radiusX: frame.r - frame.half; radiusY: frame.r - frame.half }
                PathLine { x: frame.r; y: frame.height - frame.half }
                PathArc { x: frame.half; y: frame.height - frame.r; radiusX: frame.r - frame.half; radiusY: frame.r - frame.half }
                PathLine { x: frame.half; y: frame.r }
                PathArc { x: frame.r; y: frame.half; radiusX: frame.r - frame.half; radiusY: frame.r - frame.half }
                PathLine { x: frame.gapStart; y: frame.half }
            }
        }
        // The floating label, in the gap of the top border.
        Text {
            id: floatingLabel
            visible: frame.floating
            x: frame.gapStart + 4
            y: -height / 2
            text: field.label
            font: Theme.fieldLabelFont
            color: field.activeFocus ? Theme.primary : Theme.surfaceTextVariant
        }
    }
}
