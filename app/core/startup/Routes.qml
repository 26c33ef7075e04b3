pragma Singleton
import QtQuick
import QtQuick.Controls
import Nilar

// The moves between screens. The session moves replace everything on the
// navigator, so the back action never returns to a sign-in screen; each
// sign-in screen builds a new controller of its own. A feature's screen is
// opened by the name the composition root registered it under
// (ScreenRegistry), never by its address.
QtObject {
    readonly property url splash: Qt.resolvedUrl("../session/SplashScreen.qml")
    readonly property url login: Qt.resolvedUrl("../session/LoginScreen.qml")
    readonly property url signUp: Qt.resolvedUrl("../session/SignUpScreen.qml")
    readonly property url verifyCode: Qt.resolvedUrl("../session/VerifyCodeScreen.qml")

    // The app's navigator, set by the shell: pages inside the home push
    // their screens on it.
    property StackView navigator: null

    function goToSplash(view) {
        view.replace(null, splash)
    }
    function goToLogin(view) {
        view.replace(null, login)
    }
    function goToSignUp(view) {
        view.replace(null, signUp)
    }
    function goToVerifyCode(view, phoneNumber) {
        view.replace(null, verifyCode, { phoneNumber: phoneNumber })
    }
    // The home of the signed-in user; the screens hand the user to
    // SignedInUser first.
    function goToSignedInHome(view) {
        view.replace(null, ScreenRegistry.url("home"))
    }

    // Pushes the screen registered as `name` over the current one and
    // returns it, so the opener can follow its signals. A screen closes
    // itself with close().
    function open(name, properties) {
        return navigator.push(ScreenRegistry.url(name), properties === undefined ? {} : properties)
    }
    function close(screen) {
        if (navigator && navigator.currentItem === screen)
            navigator.pop()
    }
}
