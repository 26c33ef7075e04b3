import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nilar

// The signed-in user's screen: an app bar, one page of eight at a time, the
// side drawer and the bottom bar. What it shows follows `home`, which
// follows the store; a page is built again each time it is shown.
Page {
    id: screen
    objectName: "HomeScreen"
    focus: true

    readonly property alias home: home
    readonly property alias drawer: drawer
    readonly property alias bookSwitcher: bookSwitcher
    readonly property alias bookFirstDialog: bookFirstDialog
    readonly property alias createBookFirstDialog: createBookFirstDialog
    readonly property alias menuCoachMarks: menuCoachMarks

    background: Rectangle { color: Theme.pageBackground }

    HomeState {
        id: home
        onSignedOut: Routes.goToLogin(Routes.navigator)
        // Asked for while the home is still being shown: opened once it is.
        onCreateBookFirstDialogRequested: bookFirstLater.start()
        onMenuTutorialRequested: menuCoachMarks.show(Tutorials.menuTutorialTargets, () => menuButton)
    }
    // A reload that failed says why; its success is shown by `home`.
    Connections { target: SignedInUser; function onUserDataReloadFailed(message: string) { Ui.showTopMessage(message, Enums.MySnackbarType.error) } }
    Component.onCompleted: home.start()

    // Its back action never closes the home by itself: it returns from the
    // new-book page or asks before leaving.
    header: AppBar {
        title: home.title
        backButton: false
        backKey: true
        onBack: screen.goBack()
        leading: ToolButton {
            id: menuButton
            objectName: "menuButton"
            Accessible.name: "منو"
            contentItem: Column {
                spacing: 4
                topPadding: 2
                Repeater {
                    model: 3
                    Rectangle { width: 20; height: 2; radius: 1; color: Theme.appBarForeground }
                }
            }
            onClicked: drawer.open()
        }
        titleAccessories: ToolButton {
            objectName: "bookSwitchButton"
            visible: home.bookSwitchVisible
            Accessible.name: "تغییر دفتر"
            contentItem: Text {
                textFormat: Text.PlainText
                text: "▾"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 20
                color: Theme.appBarForeground
            }
            onClicked: bookSwitcher.open()
        }
    }

    Loader {
        id: pageArea
        objectName: "homePageArea"
        anchors.fill: parent
        sourceComponent: pages[home.pageIndex]
        readonly property list<Component> pages: [
            partiesPage, newBookPage, warehousePage, banksPage, amountsPage, bankSmsPage, profilePage,
            settingsPage
        ]
    }

    Component {
        id: partiesPage
        PartiesPage {
            openNewPartySheet: screen.home.openNewPartySheet
            onNewBookPageRequested: screen.bookFirstDialog.open()
        }
    }
    Component {
        id: newBookPage
        NewBookPage {}
    }
    Component {
        id: warehousePage
        WarehousePage {}
    }
    Component {
        id: banksPage
        BankAccountsPage {}
    }
    Component {
        id: amountsPage
        AmountsListPage {}
    }
    Component {
        id: bankSmsPage
        BankSmsPage {
            recorder: TransactionsController {}
        }
    }
    Component {
        id: profilePage
        ProfileScreen {}
    }
    Component {
        id: settingsPage
        SettingsScreen {}
    }

    footer: HomeBottomBar {
        currentIndex: home.bottomBarIndex
        highlighted: home.bottomBarHighlighted
        onItemTapped: position => home.openBottomBarItem(position)
    }

    HomeDrawer {
        id: drawer
        selectedIndex: home.pageIndex
        onItemChosen: position => home.openDestination(home.drawerDestination(position))
    }

    BookSwitcherSheet {
        id: bookSwitcher
    }
    BookFirstDialog {
        id: bookFirstDialog
    }
    CreateBookFirstDialog {
        id: createBookFirstDialog
    }
    Timer {
        id: bookFirstLater
        interval: 0
        onTriggered: createBookFirstDialog.open()
    }
    CoachMarks {
        id: menuCoachMarks
        objectName: "menuCoachMarks"
    }

    function goBack() {
        if (!home.goBack())
            Ui.showYesNoAlert(screen, "برای خروج از برنامه اطمینان دارید؟", null, () => home.exitApplication())
    }
}
