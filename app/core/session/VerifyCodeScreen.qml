import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The four-digit code sent to the new account's number.
Page {
    id: screen
    objectName: "VerifyCodeScreen"
    // As typed on the sign-up screen; the controller converts its digits.
    property string phoneNumber
    property AuthController controller: AuthController {}

    background: Rectangle { color: Theme.pageBackground }

    // Nothing lies under it: no back arrow.
    header: AppBar {
        title: "تایید شماره همراه"
        backButton: false
    }

    Connections {
        target: screen.controller
        function onVerifyCodeSucceeded(user: userProfile) {
            Routes.goToSignedInHome(screen.StackView.view)
        }
        function onVerifyCodeFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onResendCodeSucceeded(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.success)
        }
        function onResendCodeFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        Text {
            objectName: "codeSentTo"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            font: Theme.mediumBody
            color: Theme.bodyColor
            // The number is shown exactly as typed, never read as markup.
            text: "کد ارسال شده به شماره " + "<b>"
                  + screen.phoneNumber.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                  + "</b>" + " را وارد کنید"
        }
        CodeField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 64
            Layout.rightMargin: 64
            onCompleted: code => screen.controller.submitVerifyCode(screen.phoneNumber, code)
            // Enter sends the code as it stands, as the button does.
            onAccepted: screen.controller.submitVerifyCode(screen.phoneNumber, codeField.text)
        }
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 64
            Layout.rightMargin: 64
            implicitHeight: verifyButton.implicitHeight
            BusyIndicator {
                anchors.centerIn: parent
                visible: screen.controller.busy
                running: visible
            }
            FilledButton {
                id: verifyButton
                objectName: "verifyButton"
                anchors.left: parent.left
                anchors.right: parent.right
                visible: !screen.controller.busy
                text: "ثبت"
                onClicked: screen.controller.submitVerifyCode(screen.phoneNumber, codeField.text)
            }
        }
        Loader {
            objectName: "codeArea"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            // A fresh ring, from 90 seconds, each time it comes back.
            sourceComponent: screen.controller.resendAvailable ? resendSection : countdown
        }
    }

    Component {
        id: countdown
        CountdownRing {
            objectName: "countdownRing"
            onFinished: screen.controller.finishResendCountdown()
        }
    }

    Component {
        id: resendSection
        ColumnLayout {
            spacing: 0
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "کد فعالسازی را دریافت نکرده اید؟"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.mediumBody.pixelSize
                font.weight: Font.Bold
                color: Theme.bodyColor
            }
            LinkButton {
                objectName: "resendButton"
                Layout.alignment: Qt.AlignHCenter
                text: "ارسال مجدد کد تایید"
                onClicked: screen.controller.requestResendCode(screen.phoneNumber)
            }
        }
    }
}
