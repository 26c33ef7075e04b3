import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The user's books, from the bottom of the window: choose the active one,
// edit or delete one, or ask for a new one. The home opens it with open().
BottomSheet {
    id: sheet
    objectName: "BookSwitcherSheet"
    property BooksController controller: BookShelf.sharedController()
    // "دفتر حساب جدید": the home shows its new-book page.
    signal newBookPageRequested()

    sheetColor: Theme.pageBackground
    bodyPadding: 0

    function editBook(id) {
        sheet.close()
        Routes.open("editBook", { storedBook: BookShelf.storedBook(id) })
    }
    function askDelete(id, name) {
        Ui.showConfirmDialog(sheet.contentItem,
            "تمامی اطلاعات مربوط به " + Format.isolated(name) + " شامل (طرف\u200cحساب ها،تراکنش ها) بهمراه دفتر حذف خواهد شد. \n  \n",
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

    ListView {
        id: list
        objectName: "bookList"
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.preferredHeight: sheet.parent ? sheet.parent.height / 3 : 0
        clip: true
        model: SignedInUser.books
        boundsBehavior: Flickable.StopAtBounds
        delegate: BookListItem {
            required property var model
            width: ListView.view.width
            bookId: model.bookId
            bookName: model.name
            currencyText: model.currency
            activeBookId: SignedInUser.activeBookId
            lastRow: index === list.count - 1
            onSelected: {
                sheet.close()
                sheet.controller.switchBook(bookId)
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
