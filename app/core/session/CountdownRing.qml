import QtQuick
import QtQuick.Shapes
import Nilar

// Counts down from `seconds` as soon as it appears, drawing the time left
// as a ring; `finished` fires at zero.
Item {
    id: ring
    property int seconds: 90
    property int remaining: seconds
    signal finished()

    implicitWidth: 50
    implicitHeight: 50

    Timer {
        interval: 1000
        repeat: true
        running: ring.remaining > 0
        onTriggered: {
            ring.remaining -= 1
            if (ring.remaining === 0)
                ring.finished()
        }
    }

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        // The track, its small hole filled too: dark enough everywhere for
        // the white digits over it.
        ShapePath {
            strokeColor: Theme.countdownRing
            strokeWidth: 20
            fillColor: Theme.countdownRing
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2; centerY: ring.height / 2
                radiusX: ring.width / 2 - 10; radiusY: ring.height / 2 - 10
                startAngle: 0; sweepAngle: 360
            }
        }
        // The time left.
        ShapePath {
            strokeColor: Theme.seed
            strokeWidth: 20
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2; centerY: ring.height / 2
                radiusX: ring.width / 2 - 10; radiusY: ring.height / 2 - 10
                startAngle: -90; sweepAngle: 360 * ring.remaining / ring.seconds
            }
        }
    }

    Text {
        objectName: "countdownText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: Format.toPersianDigits(String(ring.remaining))
        font.family: Theme.fontFamily
        font.pixelSize: Theme.scaled(14)
        font.weight: Font.Bold
        color: Theme.primaryText
    }
}
