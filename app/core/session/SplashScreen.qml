import QtQuick
import QtQuick.Controls.Material
import Nilar

// Shown while the stored session is checked.
Page {
    objectName: "SplashScreen"
    Label {
        anchors.centerIn: parent
        text: AppShell.title
        font.pixelSize: 32 * AppShell.textScale
        font.weight: Font.Bold
    }
}
