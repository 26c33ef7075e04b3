import QtQuick
import QtQuick.Layouts
import Nilar

// "By signing in you accept the terms", with the terms as a link. The plain
// texts keep their size whatever the text scale.
RowLayout {
    id: row
    property string lead
    spacing: 4

    Text {
        textFormat: Text.PlainText
        text: row.lead
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.bodyColor
    }
    LinkButton {
        objectName: "termsLink"
        padding: 0
        text: "شرایط و قوانین"
        onClicked: termsDialog.open()
    }
    Text {
        textFormat: Text.PlainText
        text: "استفاده از برنامه را میپذیرید."
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.bodyColor
    }

    TermsDialog { id: termsDialog }
}
