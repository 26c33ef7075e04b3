import QtQuick
import QtQuick.Controls.Material
import Nilar

// Name, description and currency of a stored book. It closes itself: with
// the edited book after a success (sent just before it closes), without a
// result after "بازگشت" or when nothing changed.
Page {
    id: page
    objectName: "EditBookPage"
    required property book storedBook
    property BooksController controller: BooksController {}
    signal bookEdited(book editedBook)

    background: Rectangle { color: Theme.pageBackground }

    Connections {
        target: page.controller
        function onUnchanged() {
            Routes.close(page)
        }
        function onInputRefused(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onBookEdited(edited: book) {
            Ui.showTopMessage("دفتر با موفقیت ویرایش شد", Enums.MySnackbarType.success)
            form.clearTexts()
            page.bookEdited(edited)
            Routes.close(page)
        }
    }

    header: AppBar {
        title: "ویرایش  " + Format.isolated(page.storedBook.name)
        onBack: Routes.close(page)
    }

    BookForm {
        id: form
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        nameText: page.storedBook.name
        descriptionText: page.storedBook.description
        // By its text, as the service sent it: an enum of a value type does not
        // reach QML in this Qt.
        currency: page.storedBook.currency === "تومان" ? Enums.BookCurrency.toman : Enums.BookCurrency.rial
        nameHint: "مثلا :دفتر مشتریان -دفتر حساب و کتاب -دفتر  فروش اقساطی و ..."
        descriptionLabel: "توضیحات(اختیاری)"
        descriptionHint: "توضیحات(اختیاری)"
        descriptionLength: 77
        submitText: "ثبت تغییرات"
        busy: page.controller.busy
        onSubmitted: page.controller.editBook(page.storedBook, form.nameText, form.descriptionText, form.currency)
        onBackPressed: Routes.close(page)
    }
}
