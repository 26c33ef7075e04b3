import QtQuick
import QtQuick.Shapes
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

    // The gold shimmer, painted only inside the logo's rounded square (the
    // drawing's 120 x 120 square with corners of 28, in a 128 frame), so it
    // never spills onto the page.
    Shape {
        id: shimmer
        anchors.fill: image
        opacity: image.opacity * 0.45
        property real unit: width / 128
        property real band: width / 3
        // How far one pass has gone, 0 to 1. The band's place follows the
        // size as it is now: an animation's ends are taken when it starts,
        // before the logo is laid out, and would sweep nothing.
        property real pass
        readonly property real sweep: -band * 2 + pass * (width + band * 3)
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: shimmer.sweep; y1: 0
                x2: shimmer.sweep + shimmer.band; y2: shimmer.band * 0.36
                GradientStop { position: 0.0; color: Theme.withAlpha(Theme.logoGold, 0) }
                GradientStop { position: 0.5; color: Theme.logoGold }
                GradientStop { position: 1.0; color: Theme.withAlpha(Theme.logoGold, 0) }
            }
            startX: shimmer.unit * 32; startY: shimmer.unit * 4
            PathLine { x: shimmer.unit * 96; y: shimmer.unit * 4 }
            PathArc { x: shimmer.unit * 124; y: shimmer.unit * 32; radiusX: shimmer.unit * 28; radiusY: radiusX }
            PathLine { x: shimmer.unit * 124; y: shimmer.unit * 96 }
            PathArc { x: shimmer.unit * 96; y: shimmer.unit * 124; radiusX: shimmer.unit * 28; radiusY: radiusX }
            PathLine { x: shimmer.unit * 32; y: shimmer.unit * 124 }
            PathArc { x: shimmer.unit * 4; y: shimmer.unit * 96; radiusX: shimmer.unit * 28; radiusY: radiusX }
            PathLine { x: shimmer.unit * 4; y: shimmer.unit * 32 }
            PathArc { x: shimmer.unit * 32; y: shimmer.unit * 4; radiusX: shimmer.unit * 28; radiusY: radiusX }
        }
        SequentialAnimation on pass {
            loops: Animation.Infinite
            PauseAnimation { duration: 1200 }
            NumberAnimation {
                from: 0
                to: 1
                duration: 900
                easing.type: Easing.InOutQuad
            }
            PauseAnimation { duration: 900 }
        }
    }
}
