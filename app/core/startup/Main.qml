import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    visible: false
}
