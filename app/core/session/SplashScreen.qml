import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Shown while the stored session is checked; the controller's outcome
// decides where the app goes.
Page {
    id: screen
    objectName: "SplashScreen"
    // False only where the screen is shown without deciding anything.
    property bool checkOnStart: true
    property StartupController controller: StartupController {}

    // The check starts as soon as the screen is there, once the navigator
    // has finished putting it there.
    Timer {
        running: screen.checkOnStart
        interval: 0
        onTriggered: screen.controller.checkSession()
    }

    background: Rectangle { color: Theme.pageBackground }

    function showNoInternetDialog() { noInternetDialog.open() }
    function showVpnDialog() { vpnDialog.open() }

    Connections {
        target: screen.controller
        function onSignedOut() {
            Routes.goToLogin(screen.StackView.view)
        }
        function onUserFetched(user: userProfile) {
            Routes.goToSignedInHome(screen.StackView.view)
        }
        // The token stays stored: the next start tries it again.
        function onUserFetchFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
            Routes.goToLogin(screen.StackView.view)
        }
        function onNoInternet() {
            screen.showNoInternetDialog()
        }
        function onVpnSuspected() {
            screen.showVpnDialog()
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: waves.top
        spacing: 0

        Item { Layout.fillHeight: true }
        Image {
            objectName: "splashLogo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 128
            Layout.preferredWidth: 128
            sourceSize.width: 256
            sourceSize.height: 256
            source: "qrc:/assets/images/logo.svg"
            fillMode: Image.PreserveAspectCrop
        }
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: title.implicitWidth
            implicitHeight: title.implicitHeight
            // A grey shadow below and behind the title.
            Text {
                textFormat: Text.PlainText
                x: 3
                y: 3
                text: title.text
                font: title.font
                color: Theme.titleShadow
            }
            Text {
                id: title
                textFormat: Text.PlainText
                text: "نیلار"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.scaled(36)
                font.weight: Font.Black
                color: Theme.seed
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            text: "حسابداری - دفتر حساب - فاکتور - انبار"
            font: Theme.mediumLabel
            color: Theme.titleColor
        }
        Item { Layout.fillHeight: true }
    }

    WaveAnimation {
        id: waves
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 300
    }

    ConnectionDialog {
        id: noInternetDialog
        objectName: "noInternetDialog"
        title: "عدم دسترسی به اینترنت"
        body: "تنظیمات اینترنت خود را بررسی کنید"
        icon: "qrc:/assets/images/no-internet.svg"
        onRetry: screen.controller.checkSession()
    }

    ConnectionDialog {
        id: vpnDialog
        objectName: "vpnDialog"
        title: "مشکل در برقراری ارتباط با سرور"
        body: "برای استفاده از برنامه فیلترشکن خود را غیرغعال کنید"
        icon: "qrc:/assets/images/vpn.svg"
        onRetry: screen.controller.checkSession()
    }
}
