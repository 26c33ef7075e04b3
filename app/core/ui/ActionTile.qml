import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Shapes
import Nilar

// One tappable action of a row: a glowing navy box with the icon, and the
// label below.
AbstractButton {
    id: tile
    property url iconSource
    property string label
    property color itemColor: Theme.primaryText

    implicitWidth: Math.max(40, caption.implicitWidth)
    implicitHeight: 40 + 6 + caption.implicitHeight

    contentItem: Item {
        // The glow: a soft halo of the item's colour around the box, a
        // little lower and to the side, fading out over its blur.
        Shape {
            id: glow
            readonly property real reach: 15 + 11
            x: box.x + box.width / 2 + 1 - reach
            y: box.y + box.height / 2 + 3 - reach
            width: reach * 2
            height: reach * 2
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: glow.reach; centerY: glow.reach; centerRadius: glow.reach
                    focalX: centerX; focalY: centerY
                    GradientStop { position: 0.0; color: tile.itemColor }
                    GradientStop { position: 0.55; color: Theme.withAlpha(tile.itemColor, 0.7) }
                    GradientStop { position: 1.0; color: Theme.withAlpha(tile.itemColor, 0) }
                }
                PathAngleArc {
                    centerX: glow.reach; centerY: glow.reach
                    radiusX: glow.reach; radiusY: glow.reach
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
        Rectangle {
            id: box
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: 24
            color: Theme.withAlpha(Theme.seed, 0.9)
            // The icon drawn in the item's colour.
            IconImage {
                anchors.fill: parent
                anchors.margins: 4 + 4
                source: tile.iconSource
                sourceSize.width: width
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                color: tile.itemColor
            }
        }
        Text {
            id: caption
            textFormat: Text.PlainText
            anchors.top: box.bottom
            anchors.topMargin: 6
            anchors.horizontalCenter: parent.horizontalCenter
            text: tile.label
            font.family: Theme.fontFamily
            font.pixelSize: Theme.scaled(12)
            font.weight: Font.Bold
            color: Theme.bodyColor
        }
    }
    background: null
}
