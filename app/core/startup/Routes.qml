pragma Singleton
import QtQuick
import QtQuick.Controls

// The moves between whole screens. Each replaces everything on the
// navigator, so the back action never returns to a sign-in screen; each
// sign-in screen builds a new controller of its own. Screens are named by
// address: they use these routes themselves.
QtObject {
    readonly property url splash: Qt.resolvedUrl("../session/SplashScreen.qml")
    readonly property url login: Qt.resolvedUrl("../session/LoginScreen.qml")
    readonly property url signUp: Qt.resolvedUrl("../session/SignUpScreen.qml")
    readonly property url verifyCode: Qt.resolvedUrl("../session/VerifyCodeScreen.qml")
    readonly property url signedInHome: Qt.resolvedUrl("../../ledger/home/HomeScreen.qml")
    readonly property url partyPage: Qt.resolvedUrl("../../ledger/party/PartyDetailScreen.qml")
    readonly property url newAmount: Qt.resolvedUrl("../../ledger/transactions/NewAmountScreen.qml")
    readonly property url newInvoice: Qt.resolvedUrl("../../goods/invoice/NewInvoiceScreen.qml")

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
        view.replace(null, signedInHome)
    }

    // Screens pushed over the home; each returns the pushed screen, so the
    // opener can follow its signals. A screen closes itself with close().
    function openPartyPage(party, askOpeningBalance) {
        return navigator.push(partyPage, { party: party, askOpeningBalance: askOpeningBalance === true })
    }
    function openNewAmount(properties) {
        return navigator.push(newAmount, properties)
    }
    function openNewInvoice(properties) {
        return navigator.push(newInvoice, properties)
    }
    function close(screen) {
        if (navigator && navigator.currentItem === screen)
            navigator.pop()
    }
}
