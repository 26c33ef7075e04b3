import QtQuick
import QtQuick.Controls.Material
import Nilar

// The three intro pages of a new installation. The next button grows the
// next page's colour out of itself over the screen; on the last page it
// ends the intro for good.
Page {
    id: screen
    objectName: "IntroScreen"
    readonly property var pages: Tutorials.introPages
    property int pageIndex: 0
    // True while the next page's colour grows over this one.
    readonly property bool moving: growth.running
    signal finished()

    background: Rectangle { color: screen.pages[screen.pageIndex].background }

    function next() {
        if (moving)
            return
        if (pageIndex + 1 < pages.length) {
            growth.restart()
        } else {
            AppShell.finishIntro()
            finished()
        }
    }

    // The next page's colour, a circle centred on the next button.
    Rectangle {
        id: circle
        property real size: 0
        x: nextButton.x + nextButton.width / 2 - size / 2
        y: nextButton.y + nextButton.height / 2 - size / 2
        width: size
        height: size
        radius: size / 2
        visible: size > 0
        color: screen.pages[Math.min(screen.pageIndex + 1, screen.pages.length - 1)].background
    }
    NumberAnimation {
        id: growth
        target: circle
        property: "size"
        from: 0
        to: 2 * Math.sqrt(screen.width * screen.width + screen.height * screen.height)
        duration: 1500
        easing.type: Easing.InOutSine
        onFinished: {
            ++screen.pageIndex
            circle.size = 0
        }
    }

    IntroPage {
        x: 16
        width: screen.width - 32
        height: screen.height
        page: screen.pages[screen.pageIndex]
        screenHeight: screen.height
    }

    // Two rings of the second page's colour glow once around the button.
    Repeater {
        model: 2
        delegate: Rectangle {
            id: ring
            required property int index
            property real grown
            anchors.centerIn: nextButton
            width: nextButton.width * (1 + grown * (0.5 + 0.5 * index))
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: screen.pages[1].background
            opacity: grown > 0 ? 1 - grown : 0
            SequentialAnimation on grown {
                PauseAnimation { duration: 1000 }
                NumberAnimation { from: 0; to: 1; duration: 2000 }
            }
        }
    }

    AbstractButton {
        id: nextButton
        objectName: "introNext"
        width: screen.width * 0.2
        height: width
        x: (screen.width - width) / 2
        y: screen.height * 0.75 - height / 2
        Accessible.name: "بعدی"
        padding: 0
        onClicked: screen.next()
        background: Rectangle {
            radius: width / 2
            color: Theme.seed
            border.width: 2
            border.color: Theme.primaryText
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: screen.width * 0.08
                height: width
                source: "qrc:/assets/images/arrow-forward.svg"
                sourceSize.width: width
                sourceSize.height: height
            }
        }
    }
}
