import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The fields of a book page: name, description, currency, and the row of
// the page's button and "بازگشت", which a spinner replaces while `busy`.
ColumnLayout {
    id: form
    property alias nameText: nameField.text
    property alias descriptionText: descriptionField.text
    property alias currency: currencyChoice.currency
    property string nameHint
    property string descriptionLabel
    property string descriptionHint
    property int descriptionLength
    property string submitText
    property bool busy: false
    signal submitted()
    signal backPressed()

    function focusName() { nameField.forceActiveFocus() }
    function clearTexts() {
        nameField.clear()
        descriptionField.clear()
    }

    spacing: 14

    FormTextField {
        id: nameField
        objectName: "bookNameField"
        Layout.fillWidth: true
        label: "نام دفتر"
        placeholderText: activeFocus ? form.nameHint : label
        maximumLength: 33
    }
    FormTextField {
        id: descriptionField
        objectName: "bookDescriptionField"
        Layout.fillWidth: true
        label: form.descriptionLabel
        placeholderText: activeFocus ? form.descriptionHint : label
        maximumLength: form.descriptionLength
    }
    CurrencyChoice {
        id: currencyChoice
        objectName: "currencyChoice"
        Layout.fillWidth: true
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: buttons.implicitHeight
        BusyIndicator {
            objectName: "bookFormSpinner"
            anchors.centerIn: parent
            visible: form.busy
            running: visible
        }
        RowLayout {
            id: buttons
            anchors.left: parent.left
            anchors.right: parent.right
            visible: !form.busy
            spacing: 10
            FilledButton {
                objectName: "submitBookButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                text: form.submitText
                onClicked: form.submitted()
            }
            LinkButton {
                objectName: "bookFormBack"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "بازگشت"
                onClicked: form.backPressed()
            }
        }
    }
}
