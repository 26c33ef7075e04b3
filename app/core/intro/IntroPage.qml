import QtQuick
import QtQuick.Layouts
import Nilar

// One intro page's picture, title and body, centred, sized by the screen.
ColumnLayout {
    id: content
    required property var page
    required property real screenHeight
    spacing: 0

    Item { Layout.preferredHeight: content.screenHeight * 0.10 }
    Image {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: 250
        Layout.preferredWidth: 250
        source: content.page.picture
        sourceSize.width: 250
        sourceSize.height: 250
        fillMode: Image.PreserveAspectFit
    }
    Item { Layout.preferredHeight: content.screenHeight * 0.08 }
    Text {
        objectName: "introTitle"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: content.page.title
        font.family: Theme.fontFamily
        font.weight: Font.Black
        font.pixelSize: Math.max(1, content.screenHeight * 0.04)
        lineHeight: 1.2
        color: content.page.textColor
    }
    Item { Layout.preferredHeight: content.screenHeight * 0.02 }
    Text {
        objectName: "introBody"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: content.page.body
        font.family: Theme.fontFamily
        font.weight: Font.Black
        font.pixelSize: Math.max(1, content.screenHeight * 0.03)
        lineHeight: 1.5
        color: content.page.textColor
    }
    Item { Layout.fillHeight: true }
}
