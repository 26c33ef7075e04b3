import QtQuick
import QtQuick.Shapes

// Two blue waves rolling at the bottom of the splash screen.
Item {
    id: waves
    property real phase: 0
    clip: true

    NumberAnimation on phase {
        from: 0
        to: 2 * Math.PI
        duration: 4000
        loops: Animation.Infinite
    }

    component Wave: Shape {
        id: wave
        property color color
        property real offset: 0
        property real level: 0.4
        property real amplitude: 18
        readonly property real baseY: waves.height * level
        readonly property real shift: Math.sin(waves.phase + offset) * amplitude
        anchors.fill: parent
        ShapePath {
            fillColor: wave.color
            strokeColor: "transparent"
            startX: 0
            startY: wave.baseY + wave.shift
            PathCubic {
                x: waves.width
                y: wave.baseY - wave.shift
                control1X: waves.width / 3
                control1Y: wave.baseY - 3 * wave.shift
                control2X: 2 * waves.width / 3
                control2Y: wave.baseY + 3 * wave.shift
            }
            PathLine { x: waves.width; y: waves.height }
            PathLine { x: 0; y: waves.height }
            PathLine { x: 0; y: wave.baseY + wave.shift }
        }
    }

    Wave { color: "#1976D2"; level: 0.35; offset: 0; opacity: 0.85 }
    Wave { color: "#092A5A"; level: 0.5; offset: Math.PI / 2; amplitude: 14 }
}
