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
        function onStateChanged(name) {
            const state = screen.controller.state
            if (name === "AuthValidationFailed") {
                Ui.showTopMessage(state.message, Enums.MySnackbarType.error)
            } else if (name === "LoginResult") {
                if (state.ok) {
                    Ui.showTopMessage(state.user.name + " عزیز خوش آمدید", Enums.MySnackbarType.success)
                    SignedInUser.signIn(state.user)
                    Routes.goToSignedInHome(screen.StackView.view)
                } else {
                    Ui.showTopMessage(state.message, Enums.MySnackbarType.error)
                }
            }
        }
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
        }
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: loginButton.implicitHeight
            BusyIndicator {
                objectName: "loginSpinner"
                anchors.centerIn: parent
                visible: screen.controller.stateName === "AuthLoading"
                running: visible
            }
            FilledButton {
                id: loginButton
                objectName: "loginButton"
                anchors.left: parent.left
                anchors.right: parent.right
                visible: screen.controller.stateName !== "AuthLoading"
                text: "ورود"
                onClicked: screen.controller.submitLogin(phoneField.text, passwordField.text)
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
