import QtQuick
import QtQuick.Controls.Material

// Placeholder until the book switcher is built; the home opens it.
Popup {
    objectName: "BookSwitcherSheet"
}
