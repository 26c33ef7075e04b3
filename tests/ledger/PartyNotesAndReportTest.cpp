/*
 * Drives the party page in a real window against a running test service: a note is added, read and
 * deleted, and a statement for a chosen period is written as a PDF and read back. initTestCase()
 * builds the shared world once, with two parties and three entries for the first, and then loads
 * the window. The slots run in declaration order on that one window, and the helpers find its
 * controls by object name. File saving and the documents directory are replaced through
 * PlatformPlugins, so the statement lands in a temporary directory and the request to save it is
 * only recorded.
 */
#include "AppWindowHarness.h"
#include "FixedDirectories.h"
#include "PartyPageOpening.h"
#include "PdfReadBack.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/format/PersianFormat.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Takes the place of the app's file saving and only remembers what it was asked. Both lists grow
// together, so entries at the same index belong to one request.
class RecordingSaver : public FileSaver {
public:
    QCoro::Task<Outcome> saveAs(QString sourcePath, QString suggestedName) override
    {
        sources.append(sourcePath);
        names.append(suggestedName);
        // Ends at once with an empty optional. The file at sourcePath is left alone, so a test can
        // still read it there.
        co_return std::optional<QString>();
    }
    QStringList sources;
    QStringList names;
};

} // namespace

// The party page's notes and statement in the app's own window, against the
// reference service: the note sheets from the "یادداشت" tile and the note
// list, the period sheet from "گزارش", and the written statement offered
// for saving.
class PartyNotesAndReportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots and does not run them if it fails.
    void initTestCase();
    void notesFromTheTileToTheList();
    void reportWithoutEntriesOpensNoSheet();
    void statementFromThePeriodSheet();

private:
    bool createEntry(
        const QString &partyId, qint64 amount, BookTransActionType direction, const QDateTime &date);
    QQuickItem *openPartyPage(const QString &partyId);
    [[nodiscard]] QString textOf(const QString &objectName) const;
    [[nodiscard]] QObject *sheet(const QString &objectName) const;
    [[nodiscard]] bool sheetOpen(const QString &objectName) const;
    // Waits for the sheet's exit to end, not only to begin.
    [[nodiscard]] bool sheetClosed(const QString &objectName) const;
    void grab(const QString &name) const;
    void closePage();

    // The declaration order matters: m_world is built from m_service, and members are destroyed in
    // reverse, so the window goes before the service.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    // Held here as well as handed to the plugin registry, so the tests can read what was recorded.
    std::shared_ptr<RecordingSaver> m_saver = std::make_shared<RecordingSaver>();
    // The directory and the statements in it are removed when the test object is destroyed.
    QTemporaryDir m_documents;
    // The dates of the first and the last entry, which the report sheet must show as its whole
    // span.
    QDateTime m_oldest;
    QDateTime m_newest;
};

void PartyNotesAndReportTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_documents.isValid());
    // The first party gets the entries below. The second has to stay without entries, because the
    // other two tests depend on that.
    QVERIFY(
        m_world.create({ .parties = { { u"مهسا کریمی"_s, u"09121111111"_s }, { u"رضا"_s, QString() } } }));
    // Registering a name again puts a new object in its place, which statementFromThePeriodSheet()
    // uses to switch the directory while the app runs.
    auto &plugins = PlatformPlugins::instance();
    plugins.registerPlugin<FileSaver>(u"file saving"_s, m_saver);
    plugins.registerPlugin<StandardDirectories>(
        u"standard directories"_s, std::make_shared<FixedDirectories>(m_documents.path()));
    // Forty days ago, three days ago and now.
    const QDateTime now = QDateTime::currentDateTime();
    // Forty days reach well beyond a week, so the whole span and the seven-day choice show
    // different start dates.
    m_oldest = now.addDays(-40);
    m_newest = now;
    const QString partyId = m_world.partyIds().constFirst();
    // The entries are stored before the window is loaded, so the party page can fetch them when it
    // opens.
    QVERIFY(createEntry(partyId, 5000, BookTransActionType::income, m_oldest));
    QVERIFY(createEntry(partyId, 1200, BookTransActionType::outcome, now.addDays(-3)));
    QVERIFY(createEntry(partyId, 250, BookTransActionType::income, m_newest));

    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    // The first screen gets ten seconds instead of the five that QTRY_COMPARE allows by default.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
}

// Blocks in waitFor() until the call has finished and folds its result into a bool for the
// caller's QVERIFY.
bool PartyNotesAndReportTest::createEntry(
    const QString &partyId, qint64 amount, BookTransActionType direction, const QDateTime &date)
{
    BookTransactionInput input;
    input.partyId = partyId;
    input.amount = amount;
    input.dateText = date.toString(Qt::ISODateWithMs);
    input.ioType = toWire(direction);
    return bool(QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input)));
}

QQuickItem *PartyNotesAndReportTest::openPartyPage(const QString &partyId)
{
    return PartyPageOpening::openPartyPage(*m_app, partyId);
}

// Goes back to the home, where the next test starts. The helper is void because QTRY_COMPARE
// leaves it with a plain return on failure.
void PartyNotesAndReportTest::closePage()
{
    m_app->evaluate(u"Routes.close(navigator.currentItem)"_s);
    QTRY_COMPARE(m_app->settledScreenName(), u"HomeScreen"_s);
}

// A missing item gives an empty text, so a comparison with the expected words fails instead of
// crashing.
QString PartyNotesAndReportTest::textOf(const QString &objectName) const
{
    auto *item = m_app->find(objectName);
    return item ? item->property("text").toString() : QString();
}

// Searches below the current page only, and gives null when there is no page or it has no such
// sheet. The type is QObject because Qt Quick popups are not items.
QObject *PartyNotesAndReportTest::sheet(const QString &objectName) const
{
    const QObject *page = m_app->evaluate(u"navigator.currentItem"_s).value<QObject *>();
    return page ? page->findChild<QObject *>(objectName) : nullptr;
}

// Also false when the sheet cannot be found, so a true result proves both that it exists and that
// it is open.
bool PartyNotesAndReportTest::sheetOpen(const QString &objectName) const
{
    const QObject *found = sheet(objectName);
    return found && found->property("opened").toBool();
}

// The sheet is looked up anew on each poll, while the event loop runs and lets the exit animation
// go on. Gives false after ten seconds.
bool PartyNotesAndReportTest::sheetClosed(const QString &objectName) const
{
    return QTest::qWaitFor([&] { return AppWindowHarness::popupClosed(sheet(objectName)); }, 10000);
}

void PartyNotesAndReportTest::grab(const QString &name) const
{
    // NILAR_SCREENSHOT_DIR is joined to the slash at compile time, so it has to be defined as a
    // string literal.
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + u".png"_s));
}

void PartyNotesAndReportTest::notesFromTheTileToTheList()
{
    const QString partyId = m_world.partyIds().constLast();
    QQuickItem *page = openPartyPage(partyId);
    QVERIFY(page);
    // The switch exists but is hidden while the party has neither notes nor entries. It appears
    // with the first note and goes with the last.
    QVERIFY(!m_app->find(u"segmentSwitch"_s)->isVisible());
    // The model is reached through the page's own controller, so the row counts below are those
    // the page works with.
    auto *controller = page->property("controller").value<QObject *>();
    auto *notes = controller->property("notes").value<QAbstractItemModel *>();

    m_app->click(u"action-action-note"_s);
    QVERIFY(m_app->waitForShown(u"noteField"_s));
    // Key events go to the item with focus, so the Return key below reaches the field only if it
    // has it.
    QTRY_VERIFY(m_app->find(u"noteField"_s)->hasActiveFocus());
    // A blank note is refused and the sheet stays.
    m_app->type(m_app->find(u"noteField"_s), u"   "_s);
    m_app->click(u"noteSave"_s);
    QTRY_COMPARE(TopMessageCenter::instance().text(), u"متن یادداشت را وارد کنید"_s);
    QVERIFY(sheetOpen(u"newNoteSheet"_s));

    // Only the time changed: today, the picked hour, no seconds.
    const QDateTime opened = page->findChild<QObject *>(u"newNoteSheet"_s)->property("noteDate").toDateTime();
    m_app->type(m_app->find(u"noteField"_s), u"  تحویل جنس فردا  "_s);
    // Enter is the keyboard's done: the typing ends, no line is started.
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY(!m_app->find(u"noteField"_s)->hasActiveFocus());
    // Five leading spaces: three from the blank attempt and two from this typing. The field keeps
    // them; the trimmed text is expected only in the saved note.
    QCOMPARE(m_app->find(u"noteField"_s)->property("text").toString(), u"     تحویل جنس فردا  "_s);
    QVERIFY(sheetOpen(u"newNoteSheet"_s));
    m_app->click(u"changeTime"_s);
    QQuickItem *hour = m_app->waitForShown(u"hourWheel"_s);
    QVERIFY(hour);
    // The arrow key below goes to the item with focus, so the wheel has to take it first.
    hour->forceActiveFocus();
    // One hour back, or one forward when the hour is 0, so the date stays the same: 14:37 becomes
    // 13:37, and 00:12 becomes 01:12.
    const bool earlier = opened.time().hour() > 0;
    QTest::keyClick(m_app->window(), earlier ? Qt::Key_Up : Qt::Key_Down);
    // The wheel takes time to reach its new row, so the confirm tap waits until it stands still.
    QTRY_VERIFY(AppWindowHarness::wheelAtRest(hour));
    m_app->click(u"sheetConfirm"_s);
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    const QDateTime expected(
        opened.date(), QTime(opened.time().hour() + (earlier ? -1 : 1), opened.time().minute()));
    QCOMPARE(page->findChild<QObject *>(u"newNoteSheet"_s)->property("noteDate").toDateTime(), expected);
    grab(u"party-new-note"_s);

    // Saved: the sheet closes itself, the page stays, the note comes first.
    TopMessageCenter::instance().dismiss();
    m_app->click(u"noteSave"_s);
    QTRY_COMPARE_WITH_TIMEOUT(TopMessageCenter::instance().text(), u"با موفقیت ثبت شد"_s, 10000);
    QVERIFY(sheetClosed(u"newNoteSheet"_s));
    QCOMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
    QCOMPARE(notes->rowCount(), 1);
    // The note is taken from the model because its id names the row that is tapped further down.
    const auto note = notes->index(0, 0).data(Qt::UserRole + 1).value<AccountPartyNote>();
    QCOMPARE(note.text, u"تحویل جنس فردا"_s);
    QCOMPARE(note.timeText, std::optional<QString>(formatTime(expected)));
    QCOMPARE(note.dateText, std::optional<QString>(formatJalaliLongDate(expected)));

    // The notes segment lists it; a tap shows it.
    QTRY_VERIFY(m_app->find(u"segmentSwitch"_s)->isVisible());
    // The switch has only just appeared, so a picture is awaited before the tap aims at one of its
    // segments.
    QVERIFY(m_app->waitForPicture());
    m_app->click(u"segmentNotes"_s);
    QTRY_VERIFY(m_app->find(u"noteList"_s)->isVisible());
    grab(u"party-notes"_s);
    m_app->click(u"note-"_s + note.id);
    QVERIFY(m_app->waitForShown(u"noteDetailText"_s));
    QCOMPARE(textOf(u"noteDetailText"_s), u"تحویل جنس فردا"_s);
    QCOMPARE(textOf(u"noteWhen"_s), formatJalaliLongDate(expected) + u" - ساعت "_s + formatTime(expected));
    grab(u"party-note-detail"_s);
    m_app->click(u"noteClose"_s);
    // The exit has to be over before the next tap, which opens the same sheet again.
    QVERIFY(sheetClosed(u"noteDetailSheet"_s));

    // "خیر" only closes the question; "بله" deletes, and the detail sheet
    // closes itself once the answer came.
    m_app->click(u"note-"_s + note.id);
    m_app->click(u"noteDelete"_s);
    QVERIFY(m_app->waitForShown(u"alertAction_خیر"_s));
    grab(u"party-note-delete-question"_s);
    m_app->click(u"alertAction_خیر"_s);
    // A closed alert may be destroyed or merely hidden, and either counts as gone.
    QTRY_VERIFY(!m_app->find(u"alertAction_خیر"_s) || !m_app->find(u"alertAction_خیر"_s)->isVisible());
    QVERIFY(sheetOpen(u"noteDetailSheet"_s));
    QCOMPARE(notes->rowCount(), 1);
    m_app->click(u"noteDelete"_s);
    m_app->click(u"alertAction_بله"_s);
    QTRY_COMPARE_WITH_TIMEOUT(TopMessageCenter::instance().text(), u"یادداشت با موفقیت حذف شد"_s, 10000);
    QVERIFY(sheetClosed(u"noteDetailSheet"_s));
    QCOMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
    QCOMPARE(notes->rowCount(), 0);
    // The last note gone: back on the amounts.
    QTRY_VERIFY(!m_app->find(u"segmentSwitch"_s)->isVisible());
    QCOMPARE(page->property("segment").toInt(), int(SegmentType::transactions));
    // Asks the repository afresh, past the page's model. A failed call fails the check too, so an
    // error is not taken for an empty list.
    const auto stored = QCoro::waitFor(locate<AccountPartyRepository>()->fetchNotes(partyId));
    QVERIFY(stored && stored->isEmpty());
    closePage();
}

void PartyNotesAndReportTest::reportWithoutEntriesOpensNoSheet()
{
    // The party without entries; the notes test has also deleted the one note it added.
    QVERIFY(openPartyPage(m_world.partyIds().constLast()));
    m_app->click(u"action-action-report"_s);
    QTRY_COMPARE(TopMessageCenter::instance().text(), u"هنوز مبلغ یا فاکتوری ثبت نشده است"_s);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::info);
    QVERIFY(!sheetOpen(u"reportRangeSheet"_s));
    closePage();
}

void PartyNotesAndReportTest::statementFromThePeriodSheet()
{
    QQuickItem *page = openPartyPage(m_world.partyIds().constFirst());
    QVERIFY(page);
    // The page may still be loading its entries. A tap on the report tile before that could meet
    // the same refusal as a party without entries.
    QTRY_COMPARE(m_app->find(u"entryList"_s)->property("count").toInt(), 3);
    m_app->click(u"action-action-report"_s);
    QVERIFY(m_app->waitForShown(u"buildReport"_s));
    // On the whole span of the party's entries.
    QVERIFY(m_app->find(u"rangeChoice0"_s)->property("checked").toBool());
    QCOMPARE(textOf(u"rangeFromText"_s), formatJalaliDate(m_oldest));
    QCOMPARE(textOf(u"rangeToText"_s), formatJalaliDate(m_newest));
    grab(u"party-report-range"_s);

    m_app->click(u"rangeChoice1"_s);
    QTRY_VERIFY(m_app->find(u"rangeChoice1"_s)->property("checked").toBool());
    QVERIFY(!m_app->find(u"rangeChoice0"_s)->property("checked").toBool());
    const QDate today = QDate::currentDate();
    QCOMPARE(textOf(u"rangeFromText"_s), formatJalaliDate(today.addDays(-7).startOfDay()));
    // Tapped again, it stays marked.
    m_app->click(u"rangeChoice1"_s);
    QTRY_VERIFY(m_app->find(u"rangeChoice1"_s)->property("checked").toBool());

    // From today to the day before: no entry lies in it; the sheet stays.
    m_app->click(u"rangeFromChange"_s);
    QVERIFY(m_app->waitForShown(u"dayWheel"_s));
    // The wheels are confirmed unmoved, yet the start date changes from seven days back to today.
    // A date set by hand also moves the mark to rangeChoice3.
    m_app->click(u"sheetConfirm"_s);
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    QTRY_VERIFY(m_app->find(u"rangeChoice3"_s)->property("checked").toBool());
    QCOMPARE(textOf(u"rangeFromText"_s), formatJalaliDate(today.startOfDay()));
    m_app->click(u"rangeToChange"_s);
    QQuickItem *day = m_app->waitForShown(u"dayWheel"_s);
    QVERIFY(day);
    day->forceActiveFocus();
    // On its first row the wheel cannot go up, so it goes down and the end becomes tomorrow. The
    // range then holds today's entry of 250 and is not empty, which is why the check below runs
    // only after a step back.
    const bool back = day->property("currentIndex").toInt() > 0;
    QTest::keyClick(m_app->window(), back ? Qt::Key_Up : Qt::Key_Down);
    QTRY_VERIFY(AppWindowHarness::wheelAtRest(day));
    m_app->click(u"sheetConfirm"_s);
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    QCOMPARE(textOf(u"rangeToText"_s), formatJalaliDate(today.addDays(back ? -1 : 1).startOfDay()));
    if (back) {
        m_app->click(u"buildReport"_s);
        QTRY_COMPARE(TopMessageCenter::instance().text(), u"در بازه انتخابی تراکنش یا فاکتوری وجود ندارد"_s);
        QVERIFY(sheetOpen(u"reportRangeSheet"_s));
        QVERIFY(m_saver->names.isEmpty());
        // The waiting overlay over the sheet goes before the sheet takes a tap.
        QTRY_VERIFY(!page->property("anyBusy").toBool());
        QVERIFY(m_app->waitForPicture());
    }

    // "همه" brings the whole span back; the statement is written, the sheet
    // closes and the file is offered under the party's name.
    m_app->click(u"rangeChoice0"_s);
    QTRY_COMPARE(textOf(u"rangeFromText"_s), formatJalaliDate(m_oldest));
    QCOMPARE(textOf(u"rangeToText"_s), formatJalaliDate(m_newest));
    m_app->click(u"buildReport"_s);
    // The saver being asked is the sign that the statement has been written, so the file is read
    // only after this wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_saver->names.size(), 1, 20000);
    QCOMPARE(m_saver->names.constFirst(), u"مهسا کریمی.pdf"_s);
    QVERIFY(sheetClosed(u"reportRangeSheet"_s));
    QTRY_VERIFY(!page->property("anyBusy").toBool());
    const QString written = m_saver->sources.constFirst();
    // absolutePath() leaves the file name off, so this compares the two directories.
    QCOMPARE(QFileInfo(written).absolutePath(), QDir(m_documents.path()).absolutePath());
    // Colons are taken out of the text, so the phrases expected below are written without them.
    const QString text = PdfReadBack::searchableText(written).remove(u':');
    // Received 5,000 and 250 Rial, paid 1,200: 525 and 120 Toman.
    QVERIFY2(PdfReadBack::readsBack(text, u"تعداد تراکنش ها ۳"_s), qPrintable(text));
    QVERIFY2(PdfReadBack::readsBack(text, u"مجموع بستانکاری ۵۲۵"_s), qPrintable(text));
    QVERIFY2(PdfReadBack::readsBack(text, u"مجموع بدهکاری ۱۲۰"_s), qPrintable(text));

    // A statement that cannot be written ends the busy state with a message
    // and leaves the sheet open.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        u"standard directories"_s, std::make_shared<FixedDirectories>(QString()));
    // Clears the message bar, so the error awaited below belongs to this attempt.
    TopMessageCenter::instance().dismiss();
    m_app->click(u"action-action-report"_s);
    m_app->click(u"buildReport"_s);
    QTRY_COMPARE_WITH_TIMEOUT(TopMessageCenter::instance().text(), u"خطای نامشخص"_s, 10000);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QTRY_VERIFY(!page->property("anyBusy").toBool());
    QVERIFY(m_app->waitForPicture());
    QVERIFY(sheetOpen(u"reportRangeSheet"_s));
    // Still the one request from the successful run: a statement that failed is not offered for
    // saving.
    QCOMPARE(m_saver->names.size(), 1);
    // Escape dismisses it, as a tap outside does.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QVERIFY(sheetClosed(u"reportRangeSheet"_s));
    // Puts the temporary directory back, so the failure set up above ends with this test.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        u"standard directories"_s, std::make_shared<FixedDirectories>(m_documents.path()));
}

// Creates a GUI application, which the window needs; the guiless variant would not do here.
QTEST_MAIN(PartyNotesAndReportTest)
#include "PartyNotesAndReportTest.moc"
