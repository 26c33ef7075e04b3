import QtQuick
import Nilar

// The logo of the sign-in screens: it fades in while sliding down into
// place, then a gold shimmer passes over it every three seconds.
Item {
    id: logo
    property real logoHeight: 90
    implicitWidth: logoHeight
    implicitHeight: logoHeight
    clip: true

    Image {
        id: image
        objectName: "logoImage"
        anchors.horizontalCenter: parent.horizontalCenter
        height: logo.logoHeight
        width: height
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        source: "qrc:/assets/images/logo.svg"
        fillMode: Image.PreserveAspectFit
        opacity: 0
        y: -logo.logoHeight / 2

        ParallelAnimation {
            running: true
            NumberAnimation {
                target: image; property: "opacity"; to: 1; duration: 1200
                easing.type: Easing.Bezier; easing.bezierCurve: [0.25, 0.46, 0.45, 0.94, 1, 1]
            }
            NumberAnimation {
                target: image; property: "y"; to: 0; duration: 1200
                easing.type: Easing.Bezier; easing.bezierCurve: [0.25, 0.46, 0.45, 0.94, 1, 1]
            }
        }
    }

    Rectangle {
        id: shimmer
        width: logo.logoHeight / 3
        height: logo.logoHeight * 2
        y: -logo.logoHeight / 2
        rotation: 20
        opacity: 0.45
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#00F4D25A" }
            GradientStop { position: 0.5; color: "#F4D25A" }
            GradientStop { position: 1.0; color: "#00F4D25A" }
        }
        x: -width * 2
        SequentialAnimation on x {
            loops: Animation.Infinite
            PauseAnimation { duration: 1200 }
            NumberAnimation {
                from: image.x - shimmer.width * 2
                to: image.x + image.width + shimmer.width
                duration: 900
                easing.type: Easing.InOutQuad
            }
            PauseAnimation { duration: 900 }
        }
    }
}
