pragma Singleton
import QtQuick
import Nilar

// The moves between whole screens. Each replaces everything on the
// navigator, so the back action never returns to a sign-in screen; each
// sign-in screen is built with a new controller of its own.
QtObject {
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
    // The home of a signed-in user.
    function goToSignedInHome(view, user) {
        view.replace(null, signedInHome, { user: user })
    }

    readonly property Component splash: Component {
        SplashScreen {
            // The check starts as soon as the screen is there.
            controller: StartupController {
                Component.onCompleted: checkSession()
            }
        }
    }
    readonly property Component login: Component { LoginScreen {} }
    readonly property Component signUp: Component { SignUpScreen {} }
    readonly property Component verifyCode: Component { VerifyCodeScreen {} }
    readonly property Component signedInHome: Component { HomeScreen {} }
}
