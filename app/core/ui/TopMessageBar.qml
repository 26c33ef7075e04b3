import QtQuick
import QtQuick.Controls.Material
import Nilar

// Draws the message TopMessageCenter holds, sliding in below the top edge.
// Placed once, above every screen.
Item {
    id: bar
    objectName: "topMessageBar"
    anchors.left: parent.left
    anchors.right: parent.right
    height: card.height + 16
    z: 1000

    readonly property bool shown: TopMessageCenter.shown
    readonly property string text: TopMessageCenter.text

    readonly property var icons: ["qrc:/assets/images/top-success.svg", "qrc:/assets/images/top-info.svg",
                                  "qrc:/assets/images/top-error.svg"]

    // Each message slides in anew, a replacing one too; the centre counts
    // its time from when it rests.
    Component.onCompleted: {
        TopMessageCenter.attachBar()
        if (bar.shown)
            bar.follow()
    }
    Component.onDestruction: TopMessageCenter.detachBar()
    Connections {
        target: TopMessageCenter
        function onChanged() { bar.follow() }
    }
    function follow() {
        if (TopMessageCenter.shown) {
            slideOut.stop()
            slideIn.restart()
        } else {
            slideIn.stop()
            slideOut.restart()
        }
    }
    NumberAnimation {
        id: slideIn
        target: card
        property: "y"
        to: 16
        duration: TopMessageCenter.entranceDuration
        easing.type: Easing.OutElastic
        easing.amplitude: 0.6
        easing.period: 0.7
        onFinished: TopMessageCenter.arrived()
    }
    NumberAnimation {
        id: slideOut
        target: card
        property: "y"
        to: -card.height - 24
        duration: 550
        easing.type: Easing.InCubic
    }

    // A soft shadow under the card.
    Rectangle {
        x: card.x + 2
        y: card.y + 8
        width: card.width - 4
        height: card.height
        radius: 12
        color: Theme.cardShadow
        visible: card.visible
    }

    Rectangle {
        id: card
        objectName: "topMessageCard"
        x: 16
        width: bar.width - 32
        height: Math.max(80, label.implicitHeight + 40)
        radius: 12
        clip: true
        color: Theme.topMessageBackground(TopMessageCenter.kind)
        y: -height - 24
        visible: y > -height - 24

        Image {
            source: bar.icons[TopMessageCenter.kind]
            width: 120
            height: 120
            sourceSize.width: 120
            sourceSize.height: 120
            opacity: 0.08
            rotation: 32
            x: parent.width - 84
            y: -28
        }

        Text {
            id: label
            objectName: "topMessageText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            // Service messages and names are shown as typed, never as markup.
            textFormat: Text.PlainText
            text: bar.text
            font: Theme.mediumTitle
            color: Theme.topMessageForeground(TopMessageCenter.kind)
        }

        // A tap or an upward swipe dismisses it early.
        DragHandler {
            id: swipe
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && centroid.velocity.y < 0) TopMessageCenter.dismiss()
        }
        TapHandler {
            onTapped: TopMessageCenter.dismiss()
        }
    }
}
