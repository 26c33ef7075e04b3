import QtQuick
import QtQuick.Controls.Material
import Nilar

Page {
    objectName: "SignUpScreen"
    Label {
        anchors.centerIn: parent
        text: "ثبت نام"
        font.pixelSize: 24 * AppShell.textScale
    }
}
