import QtQuick
import QtQuick.Shapes
import Nilar

// Two blue waves rolling at the bottom of the splash screen.
Item {
    id: waves
    property real phase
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
        // The waves' phase, handed in: an inline component sees no ids
        // of the file around it.
        required property real phase
        readonly property real baseY: wave.height * level
        readonly property real shift: Math.sin(wave.phase + offset) * amplitude
        anchors.fill: parent
        ShapePath {
            fillColor: wave.color
            strokeColor: "transparent"
            startX: 0
            startY: wave.baseY + wave.shift
            PathCubic {
                x: wave.width
                y: wave.baseY - wave.shift
                control1X: wave.width / 3
                control1Y: wave.baseY - 3 * wave.shift
                control2X: 2 * wave.width / 3
                control2Y: wave.baseY + 3 * wave.shift
            }
            PathLine { x: wave.width; y: wave.height }
            PathLine { x: 0; y: wave.height }
            PathLine { x: 0; y: wave.baseY + wave.shift }
        }
    }

    Wave { phase: waves.phase; color: Theme.wave; level: 0.35; offset: 0; opacity: 0.85 }
    Wave { phase: waves.phase; color: Theme.seed; level: 0.5; offset: Math.PI / 2; amplitude: 14 }
}
