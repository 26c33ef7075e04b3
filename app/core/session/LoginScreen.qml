import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Mobile number and password to the signed-in home.
Page {
    id: screen
    objectName: "LoginScreen"
    property AuthController controller: AuthController {}

    background: Rectangle { color: Theme.pageBackground }

    // The system back action does nothing here.
    Keys.onBackPressed: event => event.accepted = true
    Keys.onEscapePressed: event => event.accepted = true

    Connections {
        target: screen.controller
        function onValidationFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onLoginFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onLoginSucceeded(user: userProfile) {
            Ui.showTopMessage(Format.isolated(user.name) + " عزیز خوش آمدید", Enums.MySnackbarType.success)
            Routes.goToSignedInHome(screen.StackView.view)
        }
    }

    function submit() {
        screen.controller.submitLogin(phoneField.text, passwordField.text)
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 14
        spacing: 0

        AnimatedLogo {
            Layout.alignment: Qt.AlignHCenter
            logoHeight: 90
        }
        FormTextField {
            id: phoneField
            objectName: "phoneField"
            Layout.fillWidth: true
            Layout.topMargin: 14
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
            // Enter signs in, as the button does.
            onAccepted: screen.submit()
        }
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: loginButton.implicitHeight
            BusyIndicator {
                objectName: "loginSpinner"
                anchors.centerIn: parent
                visible: screen.controller.busy
                running: visible
            }
            FilledButton {
                id: loginButton
                objectName: "loginButton"
                anchors.left: parent.left
                anchors.right: parent.right
                visible: !screen.controller.busy
                text: "ورود"
                onClicked: screen.submit()
            }
        }
        LinkButton {
            objectName: "goToSignUp"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            text: "هنوز ثبت نام نکردم"
            onClicked: Routes.goToSignUp(screen.StackView.view)
        }
        TermsRow {
            Layout.alignment: Qt.AlignHCenter
            lead: "با ورود به برنامه"
        }
    }
}
