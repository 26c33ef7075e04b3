import QtQuick
import QtQuick.Controls.Material
import Nilar

// The intro pages; until they are built, one page with the next button.
Page {
    id: page
    objectName: "IntroScreen"
    signal finished()

    background: Rectangle { color: Theme.seed }

    Label {
        anchors.centerIn: parent
        text: "حسابداری"
        color: Theme.primaryText
        font.pixelSize: 28 * AppShell.textScale
        font.weight: Font.Black
    }

    RoundButton {
        objectName: "introNext"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.75 - height / 2
        width: parent.width * 0.2
        height: width
        text: "‹"
        onClicked: {
            AppShell.finishIntro()
            page.finished()
        }
    }
}
