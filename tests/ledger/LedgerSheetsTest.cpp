// The ledger's sheets in the app's window against the reference service,
// driven by key and by tap. Escape, the back action of a desktop, closes
// the topmost popup only: a question or a picker opened over a sheet goes,
// and the sheet stays; a second Escape puts the sheet away, and nothing is
// left over the window, no dimming that takes every click. And an entry's
// sheet shows that entry's photo, or none, never the last one shown.
#include "AppWindowHarness.h"
#include "FixedDirectories.h"
#include "PartyPageOpening.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString longNote
    = u"تحویل جنس فردا صبح به انبار مرکزی، با فاکتور رسمی و مهر فروشگاه؛ تماس پیش از ارسال بارها"_s;

} // namespace

class LedgerSheetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void escapeClosesTheTopmostPopupOnly_data();
    void escapeClosesTheTopmostPopupOnly();
    void anEntrysSheetShowsItsOwnPhotoOnly();
    void aNoteReadsWholeInItsBox();

private:
    // Opens the screen the row's sheet belongs to: the party's page, or the
    // home.
    bool openScreen(const QString &opener);
    // Opens the row's sheet by a tap on its screen; the sheet, or null.
    QObject *openSheet(const QString &opener);

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    QTemporaryDir m_dir;
    std::unique_ptr<AppWindowHarness> m_app;
    QString m_noteId;
    QString m_entryId;
    QString m_plainEntryId;
};

void LedgerSheetsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .books = { { u"دفتر"_s }, { u"دفتر دوم"_s } },
        .parties = { { u"مهسا کریمی"_s, u"09121111111"_s } } }));
    const QString partyId = m_world.partyIds().constFirst();
    // Where the entry's photo is kept once fetched.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        u"standard directories"_s, std::make_shared<FixedDirectories>(m_dir.path()));

    // One entry with a photo, for its preview, and one note.
    const QString photo = m_dir.filePath(u"receipt.png"_s);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(photo));
    BookTransactionInput input;
    input.partyId = partyId;
    input.amount = 5000;
    input.dateText = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    input.ioType = toWire(BookTransActionType::income);
    input.imageFile = photo;
    const auto entry = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    QVERIFY(entry);
    m_entryId = entry->id;
    input.imageFile.reset();
    input.amount = 700;
    const auto plain = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    QVERIFY(plain);
    m_plainEntryId = plain->id;
    // As long as a note may be: 88 characters.
    const auto note = QCoro::waitFor(locate<AccountPartyRepository>()->createNote(
        partyId, QDateTime::currentDateTime().toString(Qt::ISODateWithMs), longNote));
    QVERIFY(note);
    m_noteId = note->id;

    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
}

void LedgerSheetsTest::cleanup()
{
    m_app->evaluate(u"navigator.pop(null)"_s);
    QTRY_COMPARE(m_app->settledScreenName(), u"HomeScreen"_s);
}

bool LedgerSheetsTest::openScreen(const QString &opener)
{
    if (opener == u"bookSwitcher"_s)
        return true;
    if (!PartyPageOpening::openPartyPage(*m_app, m_world.partyIds().constFirst()))
        return false;
    if (opener == u"note"_s) {
        m_app->click(u"segmentNotes"_s);
        return QTest::qWaitFor([this] { return m_app->find(u"noteList"_s)->isVisible(); });
    }
    return true;
}

QObject *LedgerSheetsTest::openSheet(const QString &opener)
{
    static const QHash<QString, QString> sheetNames { { u"bookSwitcher"_s, u"BookSwitcherSheet"_s },
        { u"note"_s, u"noteDetailSheet"_s }, { u"entry"_s, u"TransactionDetailSheet"_s },
        { u"newNote"_s, u"newNoteSheet"_s }, { u"report"_s, u"reportRangeSheet"_s } };
    static const QHash<QString, QString> taps { { u"bookSwitcher"_s, u"bookSwitchButton"_s },
        { u"newNote"_s, u"action-action-note"_s }, { u"report"_s, u"action-action-report"_s } };
    const QString tap = opener == u"note"_s ? u"note-"_s + m_noteId
        : opener == u"entry"_s              ? u"entry-"_s + m_entryId
                                            : taps.value(opener);
    // A tap lands only once nothing moves on the screen.
    if (!m_app->waitForPicture())
        return nullptr;
    m_app->click(tap);
    QObject *sheet = m_app->currentScreen()->findChild<QObject *>(sheetNames.value(opener));
    if (!sheet || !QTest::qWaitFor([sheet] { return sheet->property("opened").toBool(); }))
        return nullptr;
    return sheet;
}

void LedgerSheetsTest::escapeClosesTheTopmostPopupOnly_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("trigger"); // in the sheet
    QTest::addColumn<QString>("shown"); // an item of what it opens
    QTest::addColumn<QString>("text"); // a question's message, when told

    QTest::newRow("a note's delete question")
        << u"note"_s << u"noteDelete"_s << u"confirmText"_s << u"از حذف یادداشت اطمینان دارید؟"_s;
    QTest::newRow("an entry's delete question")
        << u"entry"_s << u"detailDelete"_s << u"confirmText"_s << u"آیا از حذف این مبلغ اطمینان دارید؟"_s;
    QTest::newRow("an entry's photo") << u"entry"_s << u"detailPhoto"_s << u"imagePreview"_s << QString();
    QTest::newRow("a new note's date") << u"newNote"_s << u"changeDate"_s << u"dayWheel"_s << QString();
    QTest::newRow("a new note's time") << u"newNote"_s << u"changeTime"_s << u"hourWheel"_s << QString();
    QTest::newRow("a statement's start day")
        << u"report"_s << u"rangeFromChange"_s << u"dayWheel"_s << QString();
    QTest::newRow("a book's delete question")
        << u"bookSwitcher"_s << u"deleteBook_1"_s << u"confirmText"_s << QString();
}

void LedgerSheetsTest::escapeClosesTheTopmostPopupOnly()
{
    QFETCH(QString, opener);
    QFETCH(QString, trigger);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    const int books = locate<SignedInUser>()->books()->rowCount();
    QVERIFY(openScreen(opener));
    QObject *sheet = openSheet(opener);
    QVERIFY(sheet);

    // Twice: the sheet still takes taps after the first Escape.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(m_app->waitForPicture());
        m_app->click(trigger);
        QQuickItem *inner = m_app->waitForShown(shown);
        QVERIFY(inner);
        // A question is destroyed once it has closed.
        const QPointer<QObject> popup = AppWindowHarness::popupOf(inner);
        QVERIFY(popup && popup != sheet);
        if (!text.isEmpty())
            QCOMPARE(popup->property("message").toString(), text);
        QVERIFY(m_app->waitForPicture());
        if (round == 0)
            QVERIFY(m_app->grabTo(
                QStringLiteral(NILAR_SCREENSHOT_DIR "/escape-over-") + opener + u'-' + trigger + u".png"_s));
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup || AppWindowHarness::popupClosed(popup));
        QVERIFY(sheet->property("opened").toBool());
    }

    // Then the sheet goes, and nothing is left over the window: a tap on
    // the screen opens the sheet anew.
    QVERIFY(m_app->waitForPicture());
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(AppWindowHarness::popupClosed(sheet));
    QTRY_VERIFY(!PartyPageOpening::overlayShown(*m_app));
    QCOMPARE(locate<SignedInUser>()->books()->rowCount(), books);
    QObject *again = openSheet(opener);
    QCOMPARE(again, sheet);
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(AppWindowHarness::popupClosed(again));
    QTRY_VERIFY(!PartyPageOpening::overlayShown(*m_app));
}

void LedgerSheetsTest::anEntrysSheetShowsItsOwnPhotoOnly()
{
    QVERIFY(openScreen(u"entry"_s));
    const auto photoShown = [this] {
        QQuickItem *photo = m_app->find(u"detailPhoto"_s);
        return photo && photo->isVisible();
    };
    // Without a photo, with one, and without again.
    for (const QString &id : { m_plainEntryId, m_entryId, m_plainEntryId }) {
        QVERIFY(m_app->waitForPicture());
        m_app->click(u"entry-"_s + id);
        QObject *sheet = m_app->currentScreen()->findChild<QObject *>(u"TransactionDetailSheet"_s);
        QTRY_VERIFY(sheet->property("opened").toBool());
        if (id == m_entryId) {
            QTRY_VERIFY(photoShown());
        } else {
            // A photo would have come by the end of the fetch made after it.
            QVERIFY(QCoro::waitFor(locate<BookTransactionRepository>()->fetchBookTransactions()));
            QVERIFY(m_app->waitForNextFrame());
            QVERIFY(!photoShown());
        }
        QVERIFY(m_app->waitForPicture());
        QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/entry-sheet-photo-") + id + u".png"_s));
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(AppWindowHarness::popupClosed(sheet));
    }
}

// The note's whole text shows, wrapped inside its box: none of it is cut.
void LedgerSheetsTest::aNoteReadsWholeInItsBox()
{
    QCOMPARE(longNote.size(), 88);
    QVERIFY(openScreen(u"note"_s));
    QObject *sheet = openSheet(u"note"_s);
    QVERIFY(sheet);
    QQuickItem *text = m_app->waitForShown(u"noteDetailText"_s);
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), longNote);
    QVERIFY(!text->property("truncated").toBool());
    QVERIFY(text->property("lineCount").toInt() > 1);
    // Inside the sheet, and as tall as its lines.
    const QQuickItem *drawn = sheet->property("contentItem").value<QQuickItem *>();
    const QRectF box = drawn->mapRectToScene(QRectF(0, 0, drawn->width(), drawn->height()));
    const QRectF shown = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    QVERIFY(box.contains(shown));
    QVERIFY(text->height() >= text->property("contentHeight").toReal());
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/party-note-detail-whole.png")));
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(AppWindowHarness::popupClosed(sheet));
}

QTEST_MAIN(LedgerSheetsTest)
#include "LedgerSheetsTest.moc"
