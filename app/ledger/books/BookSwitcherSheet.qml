import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The user's books, from the bottom of the window: choose the active one,
// edit or delete one, or ask for a new one. The home opens it with open().
Drawer {
    id: sheet
    objectName: "BookSwitcherSheet"
    property BooksController controller: BookShelf.sharedController()
    // "دفتر حساب جدید": the home shows its new-book page.
    signal newBookPageRequested()

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    // Opened by the home only, never by a swipe from the window's edge.
    dragMargin: 0
    width: parent ? parent.width : 0
    modal: true
    padding: 0
    topPadding: 12
    Overlay.modal: Rectangle { color: "#66000000" }
    background: Rectangle { color: Theme.pageBackground; radius: 16 }

    function editBook(id) {
        sheet.close()
        Routes.navigator.push(Qt.resolvedUrl("EditBookPage.qml"), { storedBook: BookShelf.storedBook(id) })
    }
    function askDelete(id, name) {
        Ui.showConfirmDialog(sheet.contentItem,
            "تمامی اطلاعات مربوط به " + name + " شامل (طرف\u200cحساب ها،تراکنش ها) بهمراه دفتر حذف خواهد شد. \n  \n",
            "از حذف دفتر اطمینان دارید؟", null, () => sheet.controller.deleteBook(id))
    }

    Connections {
        target: sheet.controller
        function onBookDeleted(deleted: book) {
            sheet.close()
            Ui.showTopMessage("دفتر با موفقیت حذف شد", Enums.MySnackbarType.success)
        }
        function onFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        spacing: 8

        ListView {
            id: list
            objectName: "bookList"
            Layout.fillWidth: true
            Layout.preferredHeight: sheet.parent ? sheet.parent.height / 3 : 0
            clip: true
            model: SignedInUser.books
            boundsBehavior: Flickable.StopAtBounds
            delegate: BookListItem {
                required property var model
                width: ListView.view.width
                bookId: model.id
                bookName: model.name
                currencyText: model.currency
                activeBookId: SignedInUser.activeBookId
                lastRow: index === list.count - 1
                onSelected: {
                    sheet.close()
                    SignedInUser.switchActiveBook(BookShelf.storedBook(bookId))
                }
                onEditRequested: sheet.editBook(bookId)
                onDeleteRequested: sheet.askDelete(bookId, bookName)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.margins: 14
            implicitHeight: newBookButton.implicitHeight
            BusyIndicator {
                objectName: "bookSwitcherSpinner"
                anchors.centerIn: parent
                visible: sheet.controller !== null && sheet.controller.busy
                running: visible
            }
            FilledButton {
                id: newBookButton
                objectName: "newBookButton"
                anchors.left: parent.left
                anchors.right: parent.right
                visible: !(sheet.controller !== null && sheet.controller.busy)
                text: "دفتر حساب جدید"
                onClicked: {
                    sheet.close()
                    sheet.newBookPageRequested()
                    SignedInUser.requestNewBookPage()
                }
            }
        }
    }
}
