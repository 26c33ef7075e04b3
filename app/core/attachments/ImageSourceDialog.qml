import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Where a new photo comes from: the camera or the gallery. "انصراف", a tap
// outside and Escape choose nothing. `chosen` tells which ("camera",
// "gallery" or "") once the dialog has closed.
AlertBox {
    id: dialog
    objectName: "imageSourceDialog"
    property string choice
    signal chosen(string kind)

    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    focus: true
    actions: [{ text: "انصراف", color: Theme.systemBlue, font: Theme.mediumBody }]
    onTriggered: index => dialog.close()
    onAboutToShow: choice = ""
    onClosed: chosen(choice)

    function choose(kind) {
        choice = kind
        close()
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: "انتخاب تصویر"
        font: Theme.smallTitle
        color: Theme.titleColor
    }
    Repeater {
        model: [{ kind: "camera", text: "باز کردن دوربین", icon: "camera" },
                { kind: "gallery", text: "انتخاب از گالری", icon: "gallery" }]
        delegate: AbstractButton {
            id: row
            required property var modelData
            required property int index
            objectName: "source_" + row.modelData.kind
            Layout.fillWidth: true
            Layout.topMargin: row.index === 0 ? 14 : 12
            onClicked: dialog.choose(row.modelData.kind)
            contentItem: RowLayout {
                spacing: 8
                Image {
                    source: "qrc:/assets/images/" + row.modelData.icon + ".svg"
                    sourceSize.width: 24
                    sourceSize.height: 24
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.modelData.text
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
            }
            background: null
        }
    }
}
