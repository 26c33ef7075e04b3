import QtQuick
import QtQuick.Controls.Material
import Nilar

// A home page: name, description and currency of a new book. After a
// success the page stays with its texts emptied; the home shows what comes
// next from the store's answer to the new book.
Page {
    id: page
    objectName: "NewBookPage"
    property BooksController controller: BooksController {}
    // "بازگشت": the home goes back to its first page.
    signal mainPageRequested()

    background: Rectangle { color: Theme.pageBackground }
    Component.onCompleted: form.focusName()

    Connections {
        target: page.controller
        function onInputRefused(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onBookCreated(created: book) {
            Ui.showTopMessage("دفتر با موفقیت ساخته شد", Enums.MySnackbarType.success)
            form.clearTexts()
        }
    }

    BookForm {
        id: form
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        nameHint: "مثلا : دفتر مشتریان - دفتر حساب و کتاب - دفتر فروش اقساطی و ..."
        descriptionLabel: "توضیحات"
        descriptionHint: "توضیحات(اختیاری)"
        descriptionLength: 66
        submitText: "ایجاد دفتر"
        busy: page.controller.busy
        onSubmitted: page.controller.createBook(form.nameText, form.descriptionText, form.currency)
        onBackPressed: {
            page.mainPageRequested()
            SignedInUser.requestMainPage()
        }
    }
}
