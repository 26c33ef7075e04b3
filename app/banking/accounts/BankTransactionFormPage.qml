import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One deposit or withdrawal of an account, sent through the account page's
// controller, which checks the amount and puts the stored transaction in
// the store; on success the page closes.
Page {
    id: screen
    objectName: "BankTransactionFormPage"
    required property BankController controller
    required property bankAccount account
    required property int direction
    readonly property bool income: direction === Enums.BankTransactionType.income
    readonly property BankEntryForm form: entryForm

    BankEntryForm {
        id: entryForm
        controller: screen.controller
        account: screen.account
        direction: screen.direction
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onCreated: {
            Ui.showTopMessage("با موفقیت ثبت شد", Enums.MySnackbarType.success)
            Routes.close(screen)
        }
    }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: entryForm.title
        onBack: Routes.close(screen)
    }

    footer: Item {
        implicitHeight: saveButton.implicitHeight + 24
        BusyIndicator {
            objectName: "savingIndicator"
            anchors.centerIn: parent
            visible: entryForm.busy
            running: visible
        }
        FilledButton {
            id: saveButton
            objectName: "saveButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 14
            visible: !entryForm.busy
            text: "ثبت"
            fillColor: screen.income ? Theme.green : Theme.red
            onClicked: entryForm.submit()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: fields.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: fields
            x: 14
            y: 16
            width: flick.width - 28
            spacing: 14

            FormTextField {
                id: amountField
                objectName: "amountField"
                Layout.fillWidth: true
                label: "مبلغ"
                text: entryForm.amountText
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                leftPadding: unit.implicitWidth + 2 * Theme.fieldPadding
                rightPadding: leftPadding
                onTextEdited: amountField.cursorPosition = entryForm.typeAmount(amountField.text, amountField.cursorPosition)
                Component.onCompleted: forceActiveFocus()
                Text {
                    id: unit
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.fieldPadding
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ریال"
                    font: Theme.mediumBody
                    color: Theme.surfaceTextVariant
                }
            }
            DescriptionArea {
                Layout.fillWidth: true
                text: entryForm.description
                onTextChanged: entryForm.description = text
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    text: screen.income ? "نوع واریز : " : "نوع برداشت : "
                    font.family: Theme.fontFamily
                    font.bold: true
                    color: Theme.bodyColor
                }
                MenuBox {
                    id: kinds
                    objectName: "transferKind"
                    Layout.fillWidth: true
                    model: FormPickers.bankTransferTypes
                    font: Theme.mediumBody
                    currentIndex: Math.max(0, model.indexOf(entryForm.transferType))
                    onActivated: index => entryForm.transferType = model[index]
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: "تاریخ : "; font: Theme.mediumBody; color: Theme.bodyColor }
                Label {
                    objectName: "dateText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Format.formatJalaliDate(entryForm.date)
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
                LinkButton {
                    objectName: "changeDate"
                    text: "تغییر تاریخ"
                    onClicked: FormPickers.pickFormDate(screen, picked => {
                        if (picked)
                            entryForm.date = FormPickers.applyPickedDateValue(entryForm.date, picked)
                    })
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: "ساعت : "; font: Theme.mediumBody; color: Theme.bodyColor }
                Label {
                    objectName: "timeText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: entryForm.timeText
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
                LinkButton {
                    objectName: "changeTime"
                    text: "تغییر ساعت"
                    // Dismissing the sheet sets the clock's time.
                    onClicked: FormPickers.pickFormTime(screen, entryForm.date, picked => {
                        entryForm.date = FormPickers.applyPickedTimeValue(entryForm.date, picked)
                    })
                }
            }
            ImageAttachmentField {
                Layout.fillWidth: true
                label: "تصویر ضمیمه"
                onPhotoPicked: file => entryForm.photo = file
                onPhotoRemoved: entryForm.photo = ""
            }
        }
    }
}
