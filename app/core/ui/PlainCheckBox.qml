import QtQuick
import QtQuick.Controls.Material

// A check box whose text may be data (a party's name, a message's sender):
// drawn as typed, where the style's own label would read markup in it.
CheckBox {
    id: box
    contentItem: Text {
        leftPadding: box.indicator && !box.mirrored ? box.indicator.width + box.spacing : 0
        rightPadding: box.indicator && box.mirrored ? box.indicator.width + box.spacing : 0
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: box.enabled ? box.Material.foreground : box.Material.hintTextColor
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
