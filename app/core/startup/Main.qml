import QtQuick
import QtQuick.Controls.Material
import Nilar

// The one window. It stays empty until the start-up has filled the registry.
ApplicationWindow {
    id: window
    property bool started: false
    title: "نیلار"
    visible: true
    color: Theme.pageBackground
    font.family: Theme.fontFamily
    font.pixelSize: Theme.mediumBody.pixelSize

    // There is no dark variant: the light theme whatever the system says.
    Material.theme: Material.Light
    Material.primary: Theme.seed
    Material.accent: Theme.primary
    Material.background: Theme.pageBackground
    Material.foreground: Theme.surfaceText

    Loader {
        id: root
        objectName: "rootLoader"
        anchors.fill: parent
        active: window.started
        focus: true
        source: "RootApp.qml"
    }
}
