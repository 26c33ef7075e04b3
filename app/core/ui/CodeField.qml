import QtQuick
import Nilar

// Four boxes for the four-digit code, always laid out left to right. One
// hidden input takes the digits (Persian or ASCII); `completed` fires when
// the fourth is typed, `accepted` on Enter.
Item {
    id: field
    property alias text: input.text
    signal completed(string code)
    signal accepted()

    implicitWidth: 4 * 50 + 3 * 16
    implicitHeight: 50
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    TextInput {
        id: input
        objectName: "codeInput"
        width: 1
        height: 1
        opacity: 0
        focus: true
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly
        EnterKey.type: Qt.EnterKeyDone
        validator: RegularExpressionValidator { regularExpression: /[0-9\x{06F0}-\x{06F9}\x{0660}-\x{0669}]{0,4}/ }
        onTextEdited: if (length === 4) field.completed(text)
        onAccepted: field.accepted()
    }

    Row {
        anchors.centerIn: parent
        spacing: (field.width - 4 * 50) / 3
        Repeater {
            model: 4
            delegate: Rectangle {
                required property int index
                readonly property string digit: input.text.length > index ? input.text.charAt(index) : ""
                readonly property bool current: input.activeFocus && index === Math.min(input.text.length, 3)
                width: 50
                height: 50
                radius: 12
                border.width: 2
                border.color: current ? Theme.primary : (digit !== "" ? Theme.seed : Theme.divider)
                color: digit !== "" ? Theme.codeCellFilled : Theme.card
                Text {
                    objectName: "codeDigit"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: Format.toPersianDigits(parent.digit)
                    font: Theme.largeTitle
                    color: Theme.titleColor
                    opacity: parent.digit !== "" ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }
}
