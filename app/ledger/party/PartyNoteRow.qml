import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// One note of the party: a note icon in orange on a light orange square, the
// note's text and its long Jalali date.
ItemDelegate {
    id: row
    required property var note
    required property string noteId

    objectName: "note-" + noteId
    padding: 10

    contentItem: RowLayout {
        spacing: 10
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 8
            color: Theme.lightOrange
            IconImage {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: "qrc:/assets/images/action-note.svg"
                sourceSize.width: 20
                sourceSize.height: 20
                color: Theme.orange
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "noteText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.note.text
                elide: Text.ElideRight
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            Text {
                textFormat: Text.PlainText
                text: row.note.dateText !== undefined ? row.note.dateText : ""
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
    }
}
