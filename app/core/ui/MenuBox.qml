import QtQuick
import QtQuick.Controls.Material
import Nilar

// A form's drop-down menu. Its list opens on the window's layer, which
// does not take the screen's right-to-left layout: each entry lays itself
// out right to left, as the closed box does.
ComboBox {
    id: box
    font: Theme.mediumBody
    // A plain card under the list: the style's own draws its shadow
    // through an effect that not every renderer has, and without it the
    // list stood on nothing, over the form.
    popup.background: Rectangle {
        radius: 4
        color: Theme.card
        border.width: 1
        border.color: Theme.divider
    }
    delegate: MenuItem {
        id: entry
        required property int index
        width: ListView.view.width
        text: box.textAt(index)
        font: box.font
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled
        // An entry may be a name the user typed: drawn as typed.
        contentItem: Text {
            text: entry.text
            textFormat: Text.PlainText
            font: entry.font
            color: entry.enabled ? entry.Material.foreground : entry.Material.hintTextColor
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }
}
