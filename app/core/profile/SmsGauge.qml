import QtQuick
import QtQuick.Shapes
import Nilar

// A ring filled from the top, clockwise, up to `value` of `maximum`, with
// `text` in its middle.
Item {
    id: gauge
    property real value: 0
    property real maximum: 1
    property string text
    readonly property real fraction: maximum > 0 ? Math.min(1, value / maximum) : 0

    implicitWidth: 150
    implicitHeight: 150

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            fillColor: "transparent"
            strokeColor: Theme.primaryContainer
            strokeWidth: 14
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: gauge.width / 2
                centerY: gauge.height / 2
                radiusX: gauge.width / 2 - 10
                radiusY: gauge.height / 2 - 10
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: Theme.saveBlue
            strokeWidth: 14
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: gauge.width / 2
                centerY: gauge.height / 2
                radiusX: gauge.width / 2 - 10
                radiusY: gauge.height / 2 - 10
                startAngle: -90
                sweepAngle: 360 * gauge.fraction
            }
        }
    }
    Text {
        objectName: "smsGaugeText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: gauge.text
        font: Theme.style(24, Font.Bold)
        color: Theme.titleColor
    }
}
