/*
 * Signs up one user with two books before the first test, then gives each test a fresh sign-in and
 * a new window that has reached the home screen. Tests press and type on items found by object
 * name, then read the outcome from the message centre, the signed-in user's book list and the
 * preferences. The account on the service is shared by the whole run, so books that one test adds,
 * renames or deletes are what later tests start from. Qt Test runs the tests in the order they are
 * declared, and that order matters here.
 */
#include "AppWindowHarness.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/format/UserText.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/StoreListModel.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/books/BooksController.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The book pages in the app's window, over the home of a signed-in user,
// driven by input against the reference service: what the user sees, what
// the store then holds and which active-book preferences were written.
class BookPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the tests, and init and cleanup around each of them.
    void initTestCase();
    void init();
    void cleanup();
    void newBookPageCreatesTheActiveBook();
    void switcherChoosesTheActiveBookOrAsksForANewOne();
    void editPageSavesOnlyAChange();
    void deleteAsksFirstAndKeepsTheBookOnFailure();

private:
    bool openHome();
    QQuickItem *pushPage(const QString &file);
    QObject *openSwitcher();
    // May be empty while no screen counts as settled, which pushPage allows for.
    [[nodiscard]] QString screenName() const { return m_app->settledScreenName(); }
    [[nodiscard]] QString shownMessage() const;
    [[nodiscard]] int bookCount() const;
    [[nodiscard]] QString bookRole(int row, const QByteArray &role) const;
    [[nodiscard]] int rowOf(const QString &bookId) const;
    void clearField(QQuickItem *field) const;
    void grab(const QString &name) const;

    ServiceFixture m_service;
    // Built from m_service, so it has to stay declared after it.
    SignedInWorld m_world { m_service };
    // Declared last, so a window still open at the end goes before the world and the service do.
    // openHome replaces it, after which items taken from the former window must be looked up
    // again.
    std::unique_ptr<AppWindowHarness> m_app;
};

void BookPagesTest::initTestCase()
{
    QVERIFY(m_service.start());
    // Two books are the least the switcher test can work with, as it has to choose one that is not
    // active.
    QVERIFY(m_world.signUp({ .name = QStringLiteral("نسرین"),
        .books = { { QStringLiteral("دفتر فروش") }, { QStringLiteral("دفتر خرید") } } }));
}

void BookPagesTest::init()
{
    // The pattern matches any warning that has text, so a QML warning fails the test too. Qt Test
    // forgets such patterns after each test function, hence init and not initTestCase; it comes
    // first so that loading the window is covered.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    // The message centre is one instance for the whole process. A message left by the previous
    // test could satisfy a wait too early or break a check for silence.
    TopMessageCenter::instance().dismiss();
    // Has to come before openHome, where the splash looks for the stored session.
    QVERIFY(m_world.signIn());
    QVERIFY(openHome());
}

void BookPagesTest::cleanup()
{
    // Qt Test calls this after a failed test as well, so a window never carries over to the next
    // one.
    m_app.reset();
}

// The splash takes the stored session to the home of the fetched user.
bool BookPagesTest::openHome()
{
    // If a window is already open, the new harness is constructed before the assignment destroys
    // the old one; loading starts only after that.
    m_app = std::make_unique<AppWindowHarness>();
    // A failed load returns at once without waiting for the home. The wait is given 10 seconds,
    // twice the default of qWaitFor, as sign-in and fetching happen within it.
    return m_app->load()
        && QTest::qWaitFor([this] { return screenName() == QLatin1String("HomeScreen"); }, 10000);
}

// Pushes a page by its file name and returns it once it has settled, or null on timeout. The wait
// only tells the page from the home, so call this with the home on top and check afterwards which
// page came.
QQuickItem *BookPagesTest::pushPage(const QString &file)
{
    m_app->evaluate(QStringLiteral("Routes.navigator.push('qrc:/Nilar/ledger/books/%1')").arg(file));
    if (!QTest::qWaitFor(
            [this] { return !screenName().isEmpty() && screenName() != QLatin1String("HomeScreen"); }))
        return nullptr;
    return m_app->currentScreen();
}

// As the home's app bar opens it.
QObject *BookPagesTest::openSwitcher()
{
    // The function expression lets several statements run as one evaluated value. The sheet
    // becomes a child of the current page, so it lives no longer than that page.
    const QVariant sheet = m_app->evaluate(QStringLiteral(
        "(function() { const sheet = Qt.createComponent('qrc:/Nilar/ledger/books/BookSwitcherSheet.qml')"
        ".createObject(navigator.currentItem); sheet.open(); return sheet })()"));
    auto *object = sheet.value<QObject *>();
    // A null result from the script skips the wait and is returned as it is; a sheet that does not
    // report itself opened in time also gives null. Callers therefore need just one check.
    if (object && !QTest::qWaitFor([object] { return object->property("opened").toBool(); }))
        return nullptr;
    return object;
}

// Gives an empty string when no message is shown, whatever text the centre may still hold, so a
// test can compare with an empty string to prove silence.
QString BookPagesTest::shownMessage() const
{
    return TopMessageCenter::instance().isShown() ? TopMessageCenter::instance().text() : QString();
}

int BookPagesTest::bookCount() const
{
    // Counts the books in the store's model, not the rows drawn on the screen.
    return locate<SignedInUser>()->books()->rowCount();
}

QString BookPagesTest::bookRole(int row, const QByteArray &role) const
{
    auto *books = locate<SignedInUser>()->books();
    // roleNames maps numbers to names, so key looks the role up backwards. A misspelled name
    // yields 0, which is Qt::DisplayRole, and not an error. Values come back as text: a currency
    // reads as its displayed word.
    return books->data(books->index(row), books->roleNames().key(role)).toString();
}

// Finds a book by its id, as its row can change when books are added or removed. Gives -1 for a
// book the store does not hold, which the delete test uses as its proof.
int BookPagesTest::rowOf(const QString &bookId) const
{
    for (int row = 0; row < bookCount(); ++row) {
        if (bookRole(row, "bookId") == bookId)
            return row;
    }
    return -1;
}

void BookPagesTest::clearField(QQuickItem *field) const
{
    // The key events go to the window, which hands them to the focused item; without this the
    // select-all and Backspace could empty another field.
    field->forceActiveFocus();
    QTest::keyClick(m_app->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_app->window(), Qt::Key_Backspace);
}

// The QVERIFY macros return from this helper only. A failed picture marks the test as failed, but
// the calling test runs on to its next step.
void BookPagesTest::grab(const QString &name) const
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

void BookPagesTest::newBookPageCreatesTheActiveBook()
{
    QQuickItem *page = pushPage(QStringLiteral("NewBookPage.qml"));
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("NewBookPage"));
    auto *name = m_app->find(QStringLiteral("bookNameField"));
    auto *description = m_app->find(QStringLiteral("bookDescriptionField"));
    // The page focuses the name field by itself; waiting for it keeps that from happening in the
    // middle of the typing below.
    QTRY_VERIFY(name->hasActiveFocus());
    // Later counts are compared with this one, so the test does not depend on how many books the
    // account has.
    const int before = bookCount();

    // Blanks only: refused without a call.
    m_app->type(name, QStringLiteral("   "));
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    QTRY_COMPARE(shownMessage(), QStringLiteral("نام دفتر را وارد کنید"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QCOMPARE(bookCount(), before);
    grab(QStringLiteral("new-book-refused"));

    // The refused blanks are still in the field and would otherwise become part of the new name.
    clearField(name);
    m_app->type(name, QStringLiteral("دفتر اقساط"));
    m_app->type(description, QStringLiteral("فروش قسطی"));
    // Toman is chosen at first; the word chooses as its radio does.
    QVERIFY(m_app->find(QStringLiteral("currency_toman"))->property("checked").toBool());
    m_app->click(m_app->find(QStringLiteral("currency_rial")));
    QVERIFY(m_app->find(QStringLiteral("currency_rial"))->property("checked").toBool());
    QVERIFY(!m_app->find(QStringLiteral("currency_toman"))->property("checked").toBool());
    grab(QStringLiteral("new-book-typed"));
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    // The earlier refusal may still be showing. Its text differs, so the wait ends only on the new
    // message, and the kind checked next belongs to that one.
    QTRY_COMPARE(shownMessage(), QStringLiteral("دفتر با موفقیت ساخته شد"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    // The page stays, emptied; the choice of currency stays.
    QCOMPARE(m_app->currentScreen(), page);
    QCOMPARE(name->property("text").toString(), QString());
    QCOMPARE(description->property("text").toString(), QString());
    QVERIFY(m_app->find(QStringLiteral("currency_rial"))->property("checked").toBool());
    // The new book is first and active, in the store and the preferences.
    QCOMPARE(bookCount(), before + 1);
    QCOMPARE(bookRole(0, "name"), QStringLiteral("دفتر اقساط"));
    QCOMPARE(locate<SignedInUser>()->activeBookName(), QStringLiteral("دفتر اقساط"));
    // Store and preferences are compared with each other, as the service chooses the id of the new
    // book.
    QCOMPARE(locate<PreferencesStore>()->readActiveBookId(), locate<SignedInUser>()->activeBookId());
    QCOMPARE(locate<PreferencesStore>()->readBookCurrency(), BookCurrency::rial);
    grab(QStringLiteral("new-book-created"));
    // The home under this page turned to the new book's parties and opened
    // the new-party sheet; Escape puts it away so the page can go on.
    QTRY_VERIFY(m_app->find(QStringLiteral("partyNameField")));
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    // Accepts both outcomes of closing: the field is gone, or it still exists but is hidden.
    QTRY_VERIFY(!m_app->find(QStringLiteral("partyNameField"))
        || !m_app->find(QStringLiteral("partyNameField"))->isVisible());

    // The same name again: the service's refusal, and nothing changes.
    const QString active = locate<PreferencesStore>()->readActiveBookId();
    // Typed without clearing first, since the successful save above left the field empty.
    m_app->type(name, QStringLiteral("دفتر اقساط"));
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    QTRY_COMPARE(shownMessage(), QStringLiteral("دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QCOMPARE(bookCount(), before + 1);
    QCOMPARE(locate<PreferencesStore>()->readActiveBookId(), active);

    // The signal is declared in QML, so it can be named only as text and not as a C++ member
    // pointer. The spy must exist before the click to see it.
    QSignalSpy back(page, SIGNAL(mainPageRequested()));
    m_app->click(m_app->find(QStringLiteral("bookFormBack")));
    QCOMPARE(back.size(), 1);
}

void BookPagesTest::switcherChoosesTheActiveBookOrAsksForANewOne()
{
    QVERIFY(bookCount() >= 2);
    QObject *sheet = openSwitcher();
    QVERIFY(sheet);
    // One row per book, in the stored order; the active one's radio is on.
    auto *list = m_app->find(QStringLiteral("bookList"));
    QTRY_COMPARE(list->property("count").toInt(), bookCount());
    // Taken from the store, so the radios on the sheet are checked against an independent source.
    const int activeRow = rowOf(locate<SignedInUser>()->activeBookId());
    QVERIFY(activeRow >= 0);
    // Looks at the first two rows, which the guard at the top ensures. If the active book is
    // further down, both radios have to be off.
    for (int row = 0; row < 2; ++row) {
        // The sheet shows a name through isolatedUserText while the store holds it raw, so the
        // expected text takes the same path.
        QCOMPARE(m_app->find(QStringLiteral("bookRowName_%1").arg(row))->property("text").toString(),
            isolatedUserText(bookRole(row, "name")));
        QCOMPARE(m_app->find(QStringLiteral("bookRadio_%1").arg(row))->property("checked").toBool(),
            row == activeRow);
    }
    grab(QStringLiteral("book-switcher"));

    // Another book: the sheet closes and that book is active.
    const int other = activeRow == 0 ? 1 : 0;
    const QString otherId = bookRole(other, "bookId");
    m_app->click(m_app->find(QStringLiteral("bookRow_%1").arg(other)));
    // Closing is the signal that the choice is done: the two checks after it do not wait, so the
    // store and the preferences must be up to date by then.
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(locate<SignedInUser>()->activeBookId(), otherId);
    QCOMPARE(locate<PreferencesStore>()->readActiveBookId(), otherId);

    // The active book's radio: the sheet closes and nothing changes.
    QMetaObject::invokeMethod(sheet, "open");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTRY_VERIFY(m_app->find(QStringLiteral("bookRadio_%1").arg(other))->property("checked").toBool());
    m_app->click(m_app->find(QStringLiteral("bookRadio_%1").arg(other)));
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(locate<SignedInUser>()->activeBookId(), otherId);

    QMetaObject::invokeMethod(sheet, "open");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QSignalSpy newBook(sheet, SIGNAL(newBookPageRequested()));
    m_app->click(m_app->find(QStringLiteral("newBookButton")));
    // Checked without waiting, as the signal comes during the click; the closing that follows
    // takes time.
    QCOMPARE(newBook.size(), 1);
    QTRY_VERIFY(!sheet->property("visible").toBool());
}

void BookPagesTest::editPageSavesOnlyAChange()
{
    QObject *sheet = openSwitcher();
    QVERIFY(sheet);
    const QString bookId = bookRole(0, "bookId");
    const QString stored = bookRole(0, "name");
    // Opens the edit page of the first book, reopening the sheet if an earlier round closed it. It
    // returns a bool so that the QVERIFY around each call ends the test itself.
    const auto openEdit = [&] {
        if (!sheet->property("opened").toBool())
            QMetaObject::invokeMethod(sheet, "open");
        if (!QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }))
            return false;
        m_app->click(m_app->find(QStringLiteral("editBook_0")));
        // The page opens with the sheet closed.
        return QTest::qWaitFor([&] {
            return screenName() == QLatin1String("EditBookPage") && !sheet->property("visible").toBool();
        });
    };
    const auto backHome
        = [&] { return QTest::qWaitFor([&] { return screenName() == QLatin1String("HomeScreen"); }); };

    // Pressing save without a change closes the page and the sheet, silently.
    QVERIFY(openEdit());
    QCOMPARE(m_app->find(QStringLiteral("appBarTitle"))->property("text").toString(),
        "ویرایش  " + isolatedUserText(stored));
    // The title shows the isolated form of the name, but the field must hold the raw one, or
    // saving would write the added characters into the name.
    QCOMPARE(m_app->find(QStringLiteral("bookNameField"))->property("text").toString(), stored);
    // Row 0 has to be a book in rial here, like the one newBookPageCreatesTheActiveBook puts
    // first.
    QVERIFY(m_app->find(QStringLiteral("currency_rial"))->property("checked").toBool());
    grab(QStringLiteral("edit-book"));
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    QVERIFY(backHome());
    // init dismissed earlier messages, so an empty text means that neither a success nor an error
    // was reported.
    QCOMPARE(shownMessage(), QString());

    // "بازگشت" changes nothing either.
    QVERIFY(openEdit());
    m_app->type(m_app->find(QStringLiteral("bookNameField")), QStringLiteral(" نو"));
    m_app->click(m_app->find(QStringLiteral("bookFormBack")));
    QVERIFY(backHome());
    QCOMPARE(bookRole(0, "name"), stored);

    // A cleared name is refused and the page stays.
    QVERIFY(openEdit());
    auto *name = m_app->find(QStringLiteral("bookNameField"));
    clearField(name);
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    QTRY_COMPARE(shownMessage(), QStringLiteral("نام دفتر را وارد کنید"));
    QCOMPARE(screenName(), QStringLiteral("EditBookPage"));

    // A new name and currency: saved, shown in the store, the page closes.
    // A second press at once finds the spinner in the button's place: one
    // call only (each call starts with the busy state).
    const int books = bookCount();
    // The refusal left the page open with an empty name, so the new name is typed straight into
    // the same field.
    m_app->type(name, QStringLiteral("دفتر نقدی"));
    m_app->click(m_app->find(QStringLiteral("currency_toman")));
    auto *controller
        = qobject_cast<BooksController *>(m_app->currentScreen()->property("controller").value<QObject *>());
    QVERIFY(controller);
    // Attached before the first press, so the busy state of the first call is recorded too.
    StateRecorder states(*controller);
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    // Must follow the clicks directly, before the reply is handled. The expected list has one
    // entry: a second call would add another busy state, and a finished call would add its
    // outcome.
    QCOMPARE(states.kinds(), stateKinds<BooksBusyState>());
    QVERIFY(
        AppWindowHarness::findUnder(m_app->currentScreen(), QStringLiteral("bookFormSpinner"))->isVisible());
    QTRY_COMPARE(shownMessage(), QStringLiteral("دفتر با موفقیت ویرایش شد"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    QVERIFY(backHome());
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(bookCount(), books);
    // Looked up by id, so the check holds even if saving moves the book to another row.
    QCOMPARE(bookRole(rowOf(bookId), "name"), QStringLiteral("دفتر نقدی"));
    QCOMPARE(bookRole(rowOf(bookId), "currency"), QStringLiteral("تومان"));
    // The active book's currency follows it into the preferences.
    if (locate<SignedInUser>()->activeBookId() == bookId)
        QCOMPARE(locate<PreferencesStore>()->readBookCurrency(), BookCurrency::toman);
}

void BookPagesTest::deleteAsksFirstAndKeepsTheBookOnFailure()
{
    // A book only for this test, made the active one.
    const QString doomed = m_world.addBook(QStringLiteral("دفتر موقت"), BookCurrency::rial).id;
    QVERIFY(!doomed.isEmpty());
    // addBook creates the book on the service, not in the open window. Saving its id first and
    // then loading the home again makes the store fetch it and take it as active.
    locate<PreferencesStore>()->saveActiveBookId(doomed);
    QVERIFY(openHome());
    QCOMPARE(locate<SignedInUser>()->activeBookId(), doomed);
    // Counted after the reload, so it includes the book about to be deleted.
    const int before = bookCount();
    const int row = rowOf(doomed);
    QObject *sheet = openSwitcher();
    QVERIFY(sheet);

    // "خیر" keeps everything.
    m_app->click(m_app->find(QStringLiteral("deleteBook_%1").arg(row)));
    QTRY_VERIFY(m_app->find(QStringLiteral("alertAction_خیر")));
    grab(QStringLiteral("delete-book-confirm"));
    m_app->click(m_app->find(QStringLiteral("alertAction_خیر")));
    // The question must be gone before the delete button is pressed again.
    QTRY_VERIFY(!m_app->find(QStringLiteral("alertAction_خیر")));
    QVERIFY(sheet->property("visible").toBool());
    QCOMPARE(bookCount(), before);

    // "بله": gone from the service and the store; the next book is active.
    m_app->click(m_app->find(QStringLiteral("deleteBook_%1").arg(row)));
    QTRY_VERIFY(m_app->find(QStringLiteral("alertAction_بله")));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    QTRY_COMPARE(shownMessage(), QStringLiteral("دفتر با موفقیت حذف شد"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(bookCount(), before - 1);
    QCOMPARE(rowOf(doomed), -1);
    // The deleted book was the active one, so the first remaining book has to take its place in
    // the store and in the preferences alike.
    QCOMPARE(locate<SignedInUser>()->activeBookId(), bookRole(0, "bookId"));
    QCOMPARE(locate<PreferencesStore>()->readActiveBookId(), bookRole(0, "bookId"));

    // A book already gone from the service: the refusal shows, the sheet
    // and the book stay.
    const QString gone = m_world.addBook(QStringLiteral("دفتر رفته"), BookCurrency::rial).id;
    QVERIFY(openHome());
    // Deleted directly on the service, after the home has loaded: the store still lists the book,
    // so its delete button is there to press. Done before the load, the book would never reach the
    // list.
    QVERIFY(QCoro::waitFor(
        locate<ApiHttpClient>()->del(QStringLiteral("book"), { { QStringLiteral("id"), gone } })));
    // The earlier sheet belonged to the window that openHome replaced, so a new one is needed.
    sheet = openSwitcher();
    QVERIFY(sheet);
    const int goneRow = rowOf(gone);
    QVERIFY(goneRow >= 0);
    // The wait below accepts any text, so the success message of the previous deletion would end
    // it at once.
    TopMessageCenter::instance().dismiss();
    m_app->click(m_app->find(QStringLiteral("deleteBook_%1").arg(goneRow)));
    QTRY_VERIFY(m_app->find(QStringLiteral("alertAction_بله")));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    QTRY_VERIFY(!shownMessage().isEmpty());
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QVERIFY(sheet->property("visible").toBool());
    QCOMPARE(rowOf(gone), goneRow);
    grab(QStringLiteral("delete-book-failed"));
}

// Creates an application with GUI support, which the window needs. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(BookPagesTest)
#include "BookPagesTest.moc"
