import QtQuick
import QtQuick.Controls.Material
import Nilar

// A page whose feature is not in the app yet: only its title.
Page {
    id: page
    property string pageTitle
    background: Rectangle { color: Theme.pageBackground }

    Label {
        objectName: "emptyPageTitle"
        anchors.centerIn: parent
        text: page.pageTitle
        textFormat: Text.PlainText
        font: Theme.mediumTitle
        color: Theme.surfaceTextVariant
    }
}
