import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The card the date and time sheets share: over a grey layer, a white card
// with a close button, a title, the sheet's wheels and a confirm button.
// `done` is called once on closing: with `value` after "تایید" or Enter,
// with null after the close button, the back action or Escape. Sizes follow the
// window: widths from at most 450 points, scaled fonts from its height.
Popup {
    id: card
    default property alias wheels: wheelArea.data
    property string title
    property var value
    property var done: function(result) {}
    property bool confirmed: false
    // Once, on closing: what `done` gets.
    signal finished(var result)

    readonly property real screenWidth: Math.min(width, 450)
    function scaledFont(size) { return size * height / 720 }
    function confirm() {
        confirmed = true
        close()
    }

    anchors.centerIn: Overlay.overlay
    width: Overlay.overlay ? Overlay.overlay.width : 0
    height: Overlay.overlay ? Overlay.overlay.height : 0
    modal: true
    focus: true
    padding: 0
    // Only its own buttons, Escape and the back action close it.
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Item {}
    background: Rectangle { color: Theme.pickerBackdrop }
    onClosed: {
        const result = confirmed ? value : null
        finished(result)
        if (done)
            done(result)
    }

    contentItem: Item {
        focus: true
        Keys.onBackPressed: card.close()
        Keys.onReturnPressed: card.confirm()
        Keys.onEnterPressed: card.confirm()

        // The card's shadow (elevation 6).
        Rectangle {
            x: cardBody.x + 1
            y: cardBody.y + 5
            width: cardBody.width - 2
            height: cardBody.height
            radius: 15
            color: Theme.cardShadow
        }
        Rectangle {
            id: cardBody
            objectName: "pickerCard"
            anchors.centerIn: parent
            width: card.screenWidth * 0.9
            height: card.height * 0.65
            radius: 15
            color: Theme.card

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: closeButton.height
                    AbstractButton {
                        id: closeButton
                        objectName: "sheetClose"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 6
                        width: card.screenWidth * 0.07 + 12
                        height: width
                        onClicked: card.close()
                        contentItem: Image {
                            source: "qrc:/assets/images/close.svg"
                            sourceSize.width: card.screenWidth * 0.07
                            sourceSize.height: card.screenWidth * 0.07
                            fillMode: Image.PreserveAspectFit
                        }
                        background: Item {}
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.topMargin: card.height * 0.015
                    Layout.bottomMargin: card.height * 0.015
                    horizontalAlignment: Text.AlignHCenter
                    text: card.title
                    font.family: Theme.fontFamily
                    font.weight: Font.Bold
                    font.pixelSize: card.scaledFont(22)
                    color: Theme.titleColor
                }
                ColumnLayout {
                    id: wheelArea
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    spacing: 8
                }
                Item { Layout.fillHeight: true }
                Button {
                    id: confirmButton
                    objectName: "sheetConfirm"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: card.screenWidth * 0.5
                    Layout.preferredHeight: card.height * 0.06
                    Layout.bottomMargin: card.height * 0.04
                    Material.elevation: 6
                    text: "تایید"
                    onClicked: card.confirm()
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: confirmButton.text
                        font.family: Theme.fontFamily
                        font.weight: Font.DemiBold
                        font.pixelSize: card.scaledFont(14)
                        color: Theme.buttonForeground
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 15
                        color: confirmButton.down ? Qt.lighter(Theme.seed, 1.3) : Theme.seed
                    }
                }
            }
        }
    }
}
