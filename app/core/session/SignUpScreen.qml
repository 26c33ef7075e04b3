import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Name, mobile number and password; a successful sign-up goes on to the
// code verification.
Page {
    id: screen
    objectName: "SignUpScreen"
    property AuthController controller: AuthController {}

    background: Rectangle { color: Theme.pageBackground }

    Keys.onBackPressed: event => event.accepted = true
    Keys.onEscapePressed: event => event.accepted = true

    Connections {
        target: screen.controller
        function onValidationFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onSignUpFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onSignUpSucceeded() {
            Routes.goToVerifyCode(screen.StackView.view, phoneField.text)
        }
    }

    // Read through an untyped property: Qt 6.4 types Qt.inputMethod as a
    // plain QObject for the linter.
    readonly property var inputMethod: Qt.inputMethod

    // Enter in either password field signs up, as the button does.
    function submit() {
        screen.controller.submitSignUp(nameField.text, phoneField.text, passwordField.text, repeatField.text)
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: screen.inputMethod.visible ? screen.inputMethod.keyboardRectangle.height : 0
        contentHeight: Math.max(column.implicitHeight + 28, height)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 14
            width: parent.width - 28
            y: Math.max(14, (parent.height - implicitHeight) / 2)
            spacing: 0

            AnimatedLogo {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                logoHeight: 90
            }
            FormTextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                Layout.topMargin: 14
                label: "نام و نام خانوادگی"
                maximumLength: 24
            }
            FormTextField {
                id: phoneField
                objectName: "phoneField"
                Layout.fillWidth: true
                Layout.topMargin: 12
                label: "شماره همراه"
                maximumLength: 11
                inputMethodHints: Qt.ImhDialableCharactersOnly | Qt.ImhNoPredictiveText
            }
            FormTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                Layout.topMargin: 12
                label: "رمز عبور"
                maximumLength: 24
                obscured: true
                onAccepted: screen.submit()
            }
            FormTextField {
                id: repeatField
                objectName: "repeatField"
                Layout.fillWidth: true
                Layout.topMargin: 12
                label: "تکرار رمز عبور"
                maximumLength: 24
                obscured: true
                onAccepted: screen.submit()
            }
            Item {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: signUpButton.implicitHeight
                BusyIndicator {
                    objectName: "signUpSpinner"
                    anchors.centerIn: parent
                    visible: screen.controller.busy
                    running: visible
                }
                FilledButton {
                    id: signUpButton
                    objectName: "signUpButton"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    visible: !screen.controller.busy
                    text: "ثبت نام"
                    onClicked: screen.submit()
                }
            }
            LinkButton {
                objectName: "goToLogin"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                text: "قبلا ثبت نام کردم"
                onClicked: Routes.goToLogin(screen.StackView.view)
            }
            TermsRow {
                Layout.alignment: Qt.AlignHCenter
                lead: "با ثبت نام"
            }
        }
    }
}
