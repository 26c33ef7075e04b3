import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The optional description of a form (or a note's text) at 16 points: up
// to `maximumLines` lines; typing stops at `maximumLength` characters. A
// text the form starts with is never cut here: the form bounds it. With
// `doneKey`, Enter ends the typing instead of starting a line.
ColumnLayout {
    id: area
    property alias text: input.text
    property string label: "شرح"
    property alias hint: input.placeholderText
    property alias fieldName: input.objectName
    property int maximumLines: 2
    property int maximumLength: 88
    property bool doneKey: false

    function focusField() {
        input.forceActiveFocus()
    }

    function enterPressed(event) {
        if (!area.doneKey) {
            event.accepted = false
            return
        }
        event.accepted = true
        input.focus = false
    }

    spacing: 4

    Text {
        textFormat: Text.PlainText
        text: area.label
        font: Theme.fieldLabelFont
        color: input.activeFocus ? Theme.primary : Theme.surfaceTextVariant
    }
    TextArea {
        id: input
        objectName: "descriptionField"
        Layout.fillWidth: true
        // Grows with its text up to its lines.
        Layout.maximumHeight: area.maximumLines * font.pixelSize * 1.6 + topPadding + bottomPadding
        placeholderText: "شرح (اختیاری)"
        placeholderTextColor: Theme.surfaceTextVariant
        wrapMode: TextEdit.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.scaled(16)
        color: Theme.bodyColor
        // Right-aligned, the hint too, whatever the script typed: the
        // window's mirroring would turn the alignment to the left.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        horizontalAlignment: TextEdit.AlignRight
        inputMethodHints: Qt.ImhMultiLine
        EnterKey.type: area.doneKey ? Qt.EnterKeyDone : Qt.EnterKeyReturn
        Keys.onReturnPressed: event => area.enterPressed(event)
        Keys.onEnterPressed: event => area.enterPressed(event)
        padding: Theme.fieldPadding
        clip: true
        // TextArea has no length limit of its own: what typing or pasting
        // puts past it is cut.
        onTextChanged: if (input.activeFocus && input.length > area.maximumLength) input.remove(area.maximumLength, input.length)
        background: Rectangle {
            radius: Theme.fieldRadius
            color: "transparent"
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.primary : Theme.fieldBorder
        }
    }
}
