import QtQuick
import QtQuick.Controls.Material

// The one window. It stays empty until the start-up has filled the registry.
ApplicationWindow {
    id: window
    property bool started: false
    title: "نیلار"
    visible: true
    Material.theme: Material.Light

    Loader {
        id: root
        anchors.fill: parent
        active: window.started
        source: "RootApp.qml"
    }
}
