import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A screen's waiting overlay: the whole window dimmed and "چند لحظه صبر
// کنید" in the middle while `busy`, which the screen binds to the busy flag
// of its call (a controller's, a form's). Bound, it shows once however many
// busy states come in a row, and every outcome removes it. Declared inside
// the screen, it goes away with it; the back action still closes the screen
// under it.
AlertBox {
    id: overlay
    objectName: "loadingOverlay"
    property bool busy: false

    visible: busy
    width: implicitWidth
    Overlay.modal: Rectangle { color: Theme.loadingScrim }

    // Qt keeps a window's shortcuts from items under a modal popup, so the
    // app bar's back key would go dead while a call is out: the overlay
    // hands the key to the bar of the screen it is declared in.
    Shortcut {
        sequences: ["Back", "Esc"]
        enabled: overlay.opened
        onActivated: {
            for (let item = overlay.parent; item; item = item.parent) {
                const bar = item.header
                if (bar && bar.back && bar.backKey !== undefined) {
                    if (bar.backKey && bar.onTopScreen)
                        bar.back()
                    return
                }
            }
        }
    }

    RowLayout {
        spacing: 12
        BusyIndicator {
            running: overlay.visible
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Material.accent: Theme.titleColor
        }
        Text {
            textFormat: Text.PlainText
            text: "چند لحظه صبر کنید"
            font: Theme.smallTitle
            color: Theme.titleColor
        }
    }
}
