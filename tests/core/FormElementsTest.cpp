#include "AppWindowHarness.h"
#include "FixedClock.h"
#include "FixedDirectories.h"
#include "PickedValues.h"
#include "ScriptedServer.h"

#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include "composition/AppMain.h"
#include "core/format/PersianFormat.h"
#include "core/registry/ServiceLocator.h"
#include "core/ui/PickerSheets.h"

#include "core/ui/FormPickers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <initializer_list>

namespace {

// 1403/09/26, 21:48:59.
const QDateTime fixedNow(QDate(2024, 12, 16), QTime(21, 48, 59));

const char *const hostQml = R"(
import QtQuick
import QtQuick.Controls.Material
Window {
    width: 412
    height: 915
    visible: true
    Item { objectName: "host"; anchors.fill: parent }
}
)";

const char *const fieldQml = R"(
import QtQuick
import Nilar
ImageAttachmentField {
    objectName: "field"
    x: 100
    y: 300
    width: 200
}
)";

void writePng(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x2A, 0x9D, 0x8F));
    image.save(path, "PNG");
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// The host's image picker, answering what the test set: a path, or none
// (the user cancelled).
class ScriptedImagePicker : public FileSelector {
public:
    QCoro::Task<std::optional<QString>> pickImage() override
    {
        ++asked;
        co_return answer;
    }
    std::optional<QString> answer;
    int asked = 0;
};

} // namespace

// The elements the entry forms share, on a window, driven by touch and
// keys: the date and time sheets, the form pickers that open them, and the
// photo field with its source dialog, gallery picker and preview.
class FormElementsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dateSheetConfirmedAtOnceGivesToday();
    void dateSheetWheelsTurnedByTouchKeysAndMouseWheel();
    void sheetClosedWithoutAnAnswer_data();
    void sheetClosedWithoutAnAnswer();
    void sheetConfirmedByEnter_data();
    void sheetConfirmedByEnter();
    void wheelTurnedByAClickOnAnItemInSight();
    void timeSheetWheelsAndNowButton();
    void formPickersOpenOnTodayAndOnTheFormsTime();
    void fieldShowsTheLocalCopyPreviewsAndRemoves();
    void fieldSourceDialogEveryWay();
    void fieldDownloadsTheRecordsPhoto();

private:
    QQuickItem *find(const QString &name) const { return findItem(m_window->contentItem(), name); }
    void click(const QString &name) const;
    void key(Qt::Key key) const { QTest::keyClick(m_window, key); }
    // Clicks the item `steps` below the middle one of `wheel` (above when
    // negative).
    void clickWheelItem(const QQuickItem *wheel, int steps) const;
    // Turns a mouse wheel over `wheel` by `notches`: up is positive.
    void turnMouseWheel(const QQuickItem *wheel, int notches) const;
    // Opens a sheet and returns its one `finished` answer's spy.
    std::unique_ptr<QSignalSpy> watch(QObject *sheet) const;
    // Waits for the popup that shows the item named so to have opened: a
    // press during its entrance lands beside it.
    [[nodiscard]] bool waitForPopupOf(const QString &name) const;
    // Waits for the wheels to have glided to their current items.
    [[nodiscard]] static bool waitForWheels(std::initializer_list<const QQuickItem *> wheels);
    QQuickItem *createField(const QVariantMap &properties);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_host = nullptr;
    std::shared_ptr<FixedClock> m_clock;
    ScriptedServer m_server;
    QTemporaryDir m_documents;
};

void FormElementsTest::initTestCase()
{
    installAppLocaleAndFonts();
}

void FormElementsTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    m_clock = std::make_shared<FixedClock>(fixedNow);
    ServiceLocator::instance().reset();
    ServiceLocator::instance().registerSingleton<Clock>(m_clock);
    ServiceLocator::instance().registerSingleton(
        std::make_shared<ApiHttpClient>(QUrl(m_server.baseAddress()), QStringLiteral("tok-9")));
    PlatformPlugins::instance().reset();
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        QStringLiteral("dirs"), std::make_shared<FixedDirectories>(m_documents.path()));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->loadData(hostQml);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_host = find(QStringLiteral("host"));
    QVERIFY(m_host);
}

void FormElementsTest::cleanup()
{
    m_engine.reset();
    ServiceLocator::instance().reset();
    PlatformPlugins::instance().reset();
}

void FormElementsTest::click(const QString &name) const
{
    QQuickItem *item = find(name);
    QVERIFY2(item, qPrintable(name));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void FormElementsTest::turnMouseWheel(const QQuickItem *wheel, int notches) const
{
    const QPointF at = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2));
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent turn(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window, &turn);
    }
}

void FormElementsTest::clickWheelItem(const QQuickItem *wheel, int steps) const
{
    const qreal step = wheel->height() / wheel->property("visibleItemCount").toInt();
    const QPointF at = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2 + steps * step));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at.toPoint());
}

std::unique_ptr<QSignalSpy> FormElementsTest::watch(QObject *sheet) const
{
    if (!sheet)
        return nullptr;
    auto spy = std::make_unique<QSignalSpy>(sheet, SIGNAL(finished(QVariant)));
    // A press during the sheet's entrance lands beside it.
    if (!QTest::qWaitFor([sheet] { return sheet->property("opened").toBool(); }))
        return nullptr;
    return spy;
}

bool FormElementsTest::waitForPopupOf(const QString &name) const
{
    return QTest::qWaitFor([&] {
        const QObject *popup = AppWindowHarness::popupOf(find(name));
        return popup && popup->property("opened").toBool();
    });
}

bool FormElementsTest::waitForWheels(std::initializer_list<const QQuickItem *> wheels)
{
    return QTest::qWaitFor([&] { return std::ranges::all_of(wheels, &AppWindowHarness::wheelAtRest); });
}

void FormElementsTest::dateSheetConfirmedAtOnceGivesToday()
{
    auto answer = watch(PickerSheets::openJalaliDateSheet(m_host, QJSValue()));
    QVERIFY(answer);
    QVERIFY(find(QStringLiteral("pickerCard")));
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(answer->at(0).at(0).value<JalaliDate>(), (JalaliDate { 1403, 9, 26 }));
    QTRY_VERIFY(!find(QStringLiteral("pickerCard")));
}

void FormElementsTest::dateSheetWheelsTurnedByTouchKeysAndMouseWheel()
{
    auto answer = watch(PickerSheets::openDateSheetOn(m_host, { 1402, 6, 31 }, 1403, QJSValue()));
    QVERIFY(answer);
    QQuickItem *month = find(QStringLiteral("monthWheel"));
    QQuickItem *day = find(QStringLiteral("dayWheel"));
    QQuickItem *year = find(QStringLiteral("yearWheel"));
    QVERIFY(month && day && year);
    QCOMPARE(day->property("count").toInt(), 31);

    // A swipe on the month wheel moves it on by one: شهریور to مهر,
    // whose 30 days take the 31st to the 30th.
    const qreal step = month->height() / month->property("visibleItemCount").toInt();
    const QPoint from = month->mapToScene(QPointF(month->width() / 2, month->height() / 2)).toPoint();
    QTest::mousePress(m_window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(m_window, from - QPoint(0, int(step * 0.7 * i / 20)), 30);
    // Held still for 300 ms before lifting: no flick, the wheel snaps to the
    // next item. Part of the gesture, not a wait for the screen: the wheel
    // times the hold by the clock, not by the events' time stamps.
    QTest::qWait(300);
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, from - QPoint(0, int(step * 0.7)));
    QTRY_VERIFY(!month->property("moving").toBool());
    QVERIFY(waitForWheels({ month }));
    QCOMPARE(month->property("currentIndex").toInt(), 6);
    QTRY_COMPARE(day->property("count").toInt(), 30);
    QTRY_COMPARE(day->property("currentIndex").toInt(), 29);

    // Keys on the year wheel: up past 1403 stays on 1403.
    year->forceActiveFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QTRY_COMPARE(year->property("currentIndex").toInt(), 12);
    key(Qt::Key_Up);
    QVERIFY(waitForWheels({ year }));
    QCOMPARE(year->property("currentIndex").toInt(), 11);
    day->forceActiveFocus();
    key(Qt::Key_Up);
    QVERIFY(waitForWheels({ day }));
    // The mouse wheel: two notches down on the month wheel, from مهر to
    // آذر; one up on the day wheel, from the 29th to the 28th.
    turnMouseWheel(month, -2);
    QTRY_COMPARE(month->property("currentIndex").toInt(), 8);
    turnMouseWheel(day, 1);
    QTRY_COMPARE(day->property("currentIndex").toInt(), 27);
    QVERIFY(waitForWheels({ month, day }));
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(answer->at(0).at(0).value<JalaliDate>(), (JalaliDate { 1402, 9, 28 }));

    // The today button turns every wheel back.
    answer = watch(PickerSheets::openDateSheetOn(m_host, { 1395, 12, 30 }, 1403, QJSValue()));
    QCOMPARE(find(QStringLiteral("dayWheel"))->property("count").toInt(), 30);
    click(QStringLiteral("chooseToday"));
    QVERIFY(waitForWheels({ find(QStringLiteral("yearWheel")), find(QStringLiteral("monthWheel")),
        find(QStringLiteral("dayWheel")) }));
    QCOMPARE(find(QStringLiteral("yearWheel"))->property("currentIndex").toInt(), 12);
    QCOMPARE(find(QStringLiteral("monthWheel"))->property("currentIndex").toInt(), 8);
    QCOMPARE(find(QStringLiteral("dayWheel"))->property("currentIndex").toInt(), 25);
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(answer->at(0).at(0).value<JalaliDate>(), (JalaliDate { 1403, 9, 26 }));
}

void FormElementsTest::sheetClosedWithoutAnAnswer_data()
{
    QTest::addColumn<bool>("dateSheet");
    QTest::addColumn<QString>("how");
    for (const bool date : { true, false }) {
        const char *sheet = date ? "date" : "time";
        QTest::addRow("%s: close button", sheet) << date << "sheetClose";
        QTest::addRow("%s: escape", sheet) << date << "escape";
        QTest::addRow("%s: back", sheet) << date << "back";
    }
}

void FormElementsTest::sheetClosedWithoutAnAnswer()
{
    QFETCH(bool, dateSheet);
    QFETCH(QString, how);
    QObject *sheet = dateSheet ? PickerSheets::openJalaliDateSheet(m_host, QJSValue())
                               : PickerSheets::openTimeSheet(m_host, QJSValue());
    auto answer = watch(sheet);
    QVERIFY(answer);
    // A tap on the grey layer does not close it: a close would have begun
    // at the tap, and the sheet would no longer be opened.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(sheet->property("opened").toBool());
    QVERIFY(find(QStringLiteral("pickerCard")));
    QCOMPARE(answer->size(), 0);
    if (how == QLatin1String("escape"))
        key(Qt::Key_Escape);
    else if (how == QLatin1String("back"))
        key(Qt::Key_Back);
    else
        click(how);
    QTRY_COMPARE(answer->size(), 1);
    QVERIFY(answer->at(0).at(0).isNull() || !answer->at(0).at(0).isValid());
    QTRY_VERIFY(!find(QStringLiteral("pickerCard")));
}

void FormElementsTest::sheetConfirmedByEnter_data()
{
    QTest::addColumn<bool>("dateSheet");
    QTest::addColumn<int>("enter");
    QTest::addColumn<bool>("wheelFocused");
    QTest::newRow("date: Return after a wheel's keys") << true << int(Qt::Key_Return) << true;
    QTest::newRow("date: keypad Enter at once") << true << int(Qt::Key_Enter) << false;
    QTest::newRow("time: Return after a wheel's keys") << false << int(Qt::Key_Return) << true;
}

// Enter is "تایید": the sheet answers with what its wheels show.
void FormElementsTest::sheetConfirmedByEnter()
{
    QFETCH(bool, dateSheet);
    QFETCH(int, enter);
    QFETCH(bool, wheelFocused);
    auto answer = watch(dateSheet ? PickerSheets::openDateSheetOn(m_host, { 1402, 6, 31 }, 1403, QJSValue())
                                  : PickerSheets::openTimeSheetOn(m_host, { 3, 4 }, QJSValue()));
    QVERIFY(answer);
    QQuickItem *wheel = find(dateSheet ? QStringLiteral("yearWheel") : QStringLiteral("minuteWheel"));
    QVERIFY(wheel);
    if (wheelFocused) {
        wheel->forceActiveFocus();
        key(Qt::Key_Up);
        QVERIFY(waitForWheels({ wheel }));
    }
    key(Qt::Key(enter));
    QTRY_COMPARE(answer->size(), 1);
    const QVariant value = answer->at(0).at(0);
    if (dateSheet)
        QCOMPARE(value.value<JalaliDate>(), (JalaliDate { wheelFocused ? 1401 : 1402, 6, 31 }));
    else
        QCOMPARE(value.value<TimeValue>(), (TimeValue { 3, wheelFocused ? 3 : 4 }));
    QTRY_VERIFY(!find(QStringLiteral("pickerCard")));
}

// The items above and below the chosen one take a click, as a swipe to them
// would; a click on the chosen one keeps it.
void FormElementsTest::wheelTurnedByAClickOnAnItemInSight()
{
    auto answer = watch(PickerSheets::openDateSheetOn(m_host, { 1402, 6, 31 }, 1403, QJSValue()));
    QVERIFY(answer);
    QQuickItem *year = find(QStringLiteral("yearWheel"));
    QQuickItem *month = find(QStringLiteral("monthWheel"));
    QQuickItem *day = find(QStringLiteral("dayWheel"));
    QVERIFY(year && month && day);
    QVERIFY(waitForWheels({ year, month, day }));
    // One below on the month wheel: شهریور to مهر, whose 30 days take the
    // 31st to the 30th.
    clickWheelItem(month, 1);
    QTRY_COMPARE(month->property("currentIndex").toInt(), 6);
    QTRY_COMPARE(day->property("count").toInt(), 30);
    QTRY_COMPARE(day->property("currentIndex").toInt(), 29);
    QVERIFY(waitForWheels({ month, day }));
    // Two above on the day wheel, two above on the year wheel.
    clickWheelItem(day, -2);
    clickWheelItem(year, -2);
    QTRY_COMPARE(day->property("currentIndex").toInt(), 27);
    QTRY_COMPARE(year->property("currentIndex").toInt(), 9);
    QVERIFY(waitForWheels({ year, day }));
    clickWheelItem(month, 0);
    QVERIFY(waitForWheels({ year, month, day }));
    QCOMPARE(month->property("currentIndex").toInt(), 6);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(NILAR_SCREENSHOT_DIR "/date-sheet-clicked.png")));
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(answer->at(0).at(0).value<JalaliDate>(), (JalaliDate { 1400, 7, 28 }));
}

void FormElementsTest::timeSheetWheelsAndNowButton()
{
    auto answer = watch(PickerSheets::openTimeSheet(m_host, QJSValue()));
    QVERIFY(answer);
    QQuickItem *hour = find(QStringLiteral("hourWheel"));
    QQuickItem *minute = find(QStringLiteral("minuteWheel"));
    QVERIFY(hour && minute);
    QCOMPARE(hour->property("currentIndex").toInt(), 21);
    QCOMPARE(minute->property("currentIndex").toInt(), 48);
    hour->forceActiveFocus();
    key(Qt::Key_Up);
    minute->forceActiveFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QVERIFY(waitForWheels({ hour, minute }));
    // The mouse wheel turns them too: the hour back up by three, the
    // minute down by one.
    turnMouseWheel(hour, 3);
    turnMouseWheel(minute, -1);
    QTRY_COMPARE(hour->property("currentIndex").toInt(), 17);
    QTRY_COMPARE(minute->property("currentIndex").toInt(), 51);
    QVERIFY(waitForWheels({ hour, minute }));
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(answer->at(0).at(0).value<TimeValue>(), (TimeValue { 17, 51 }));

    // "انتخاب اکنون" after the clock moved on.
    answer = watch(PickerSheets::openTimeSheetOn(m_host, { 3, 4 }, QJSValue()));
    m_clock->set(QDateTime(QDate(2024, 12, 16), QTime(7, 9, 30)));
    click(QStringLiteral("chooseNow"));
    QVERIFY(waitForWheels({ find(QStringLiteral("hourWheel")), find(QStringLiteral("minuteWheel")) }));
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(answer->at(0).at(0).value<TimeValue>(), (TimeValue { 7, 9 }));
}

void FormElementsTest::formPickersOpenOnTodayAndOnTheFormsTime()
{
    FormPickers pickers(m_clock);
    // The form shows an earlier day; the date sheet still opens on today.
    const QDateTime form(QDate(2023, 1, 5), QTime(8, 15, 20));
    auto answer = watch(pickers.pickFormDate(m_host, QJSValue()));
    QVERIFY(answer);
    QCOMPARE(find(QStringLiteral("yearWheel"))->property("currentIndex").toInt(), 12);
    QCOMPARE(find(QStringLiteral("yearWheel"))->property("count").toInt(), 13);
    find(QStringLiteral("monthWheel"))->forceActiveFocus();
    key(Qt::Key_Up);
    QVERIFY(waitForWheels({ find(QStringLiteral("monthWheel")) }));
    click(QStringLiteral("sheetConfirm"));
    QTRY_COMPARE(answer->size(), 1);
    const auto picked = answer->at(0).at(0).value<JalaliDate>();
    QCOMPARE(picked, (JalaliDate { 1403, 8, 26 }));
    QCOMPARE(FormPickers::applyPickedDate(form, picked), QDateTime(QDate(2024, 11, 16), QTime(8, 15)));

    // The time sheet opens on the form's hour and minute; dismissed, the
    // form takes the clock's.
    answer = watch(FormPickers::pickFormTime(m_host, form, QJSValue()));
    QCOMPARE(find(QStringLiteral("hourWheel"))->property("currentIndex").toInt(), 8);
    QCOMPARE(find(QStringLiteral("minuteWheel"))->property("currentIndex").toInt(), 15);
    click(QStringLiteral("sheetClose"));
    QTRY_COMPARE(answer->size(), 1);
    QCOMPARE(
        pickers.applyPickedTimeValue(form, answer->at(0).at(0)), QDateTime(QDate(2023, 1, 5), QTime(21, 48)));
}

QQuickItem *FormElementsTest::createField(const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get());
    component.setData(fieldQml, QUrl());
    if (!component.isReady()) {
        qWarning() << component.errors();
        return nullptr;
    }
    auto *field = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!field) {
        qWarning() << component.errors();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(field, QQmlEngine::CppOwnership);
    field->setParent(m_host);
    field->setParentItem(m_host);
    return field;
}

void FormElementsTest::fieldShowsTheLocalCopyPreviewsAndRemoves()
{
    writePng(QDir(m_documents.path()).filePath(QStringLiteral("a1.jpg")), 120, 80);
    QQuickItem *field = createField({ { QStringLiteral("imageId"), QStringLiteral("a1") } });
    QVERIFY(field);
    QSignalSpy removed(field, SIGNAL(photoRemoved()));
    QSignalSpy picked(field, SIGNAL(photoPicked(QString)));
    QTRY_VERIFY(find(QStringLiteral("attachmentPhoto")));
    QVERIFY(m_server.requests().isEmpty());

    // A tap on the photo previews it at its own size.
    click(QStringLiteral("attachmentBox"));
    QVERIFY(waitForPopupOf(QStringLiteral("imagePreview")));
    QCOMPARE(find(QStringLiteral("imagePreview"))->size(), QSizeF(120, 80));
    click(QStringLiteral("previewClose"));
    QTRY_VERIFY(!find(QStringLiteral("imagePreview")));

    click(QStringLiteral("attachmentRemove"));
    QCOMPARE(removed.size(), 1);
    QVERIFY(!find(QStringLiteral("attachmentPhoto")));
    QVERIFY(!find(QStringLiteral("attachmentRemove")));
    QCOMPARE(picked.size(), 0);
    // The empty box now asks for a source instead of previewing.
    click(QStringLiteral("attachmentBox"));
    QTRY_VERIFY(find(QStringLiteral("source_gallery")));
    QVERIFY(!find(QStringLiteral("imagePreview")));
}

void FormElementsTest::fieldSourceDialogEveryWay()
{
    QQuickItem *field = createField({});
    QVERIFY(field);
    QSignalSpy picked(field, SIGNAL(photoPicked(QString)));
    const auto openSource = [this] {
        click(QStringLiteral("attachmentBox"));
        QVERIFY(waitForPopupOf(QStringLiteral("source_gallery")));
    };
    // "انصراف", a tap outside, Escape and the camera (none on this host)
    // all leave the field as it was.
    openSource();
    click(QStringLiteral("alertAction_انصراف"));
    QTRY_VERIFY(!find(QStringLiteral("source_gallery")));
    openSource();
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!find(QStringLiteral("source_gallery")));
    openSource();
    key(Qt::Key_Escape);
    QTRY_VERIFY(!find(QStringLiteral("source_gallery")));
    openSource();
    click(QStringLiteral("source_camera"));
    QTRY_VERIFY(!find(QStringLiteral("source_gallery")));
    QCOMPARE(picked.size(), 0);
    QVERIFY(!find(QStringLiteral("attachmentPhoto")));

    // The gallery asks the host's picker; the chosen file becomes the photo.
    auto picker = std::make_shared<ScriptedImagePicker>();
    PlatformPlugins::instance().registerPlugin<FileSelector>(QStringLiteral("file selection"), picker);
    QTemporaryDir picks;
    const QString chosen = picks.filePath(QStringLiteral("holiday.png"));
    writePng(chosen, 64, 48);
    picker->answer = chosen;
    openSource();
    click(QStringLiteral("source_gallery"));
    QTRY_COMPARE(picked.size(), 1);
    QCOMPARE(picker->asked, 1);
    QVERIFY(!picked.at(0).at(0).toString().contains(QLatin1String("holiday")));
    QTRY_VERIFY(find(QStringLiteral("attachmentPhoto")));
    // Cancelling the picker changes nothing.
    click(QStringLiteral("attachmentRemove"));
    picker->answer.reset();
    openSource();
    click(QStringLiteral("source_gallery"));
    QTRY_COMPARE(picker->asked, 2);
    QCOMPARE(picked.size(), 1);
    QVERIFY(!find(QStringLiteral("attachmentPhoto")));
}

void FormElementsTest::fieldDownloadsTheRecordsPhoto()
{
    QByteArray photo;
    {
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QBuffer buffer(&photo);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    m_server.script("commodity/c7.png", { 200, photo, "image/png" });
    QQuickItem *field = createField({ { QStringLiteral("imageId"), QStringLiteral("c7") },
        { QStringLiteral("imageType"), QStringLiteral(".png") },
        { QStringLiteral("transactionPhoto"), false },
        { QStringLiteral("label"), QStringLiteral("تغییر عکس") } });
    QVERIFY(field);
    QTRY_VERIFY(find(QStringLiteral("attachmentPhoto")));
    QCOMPARE(m_server.lastRequest().headers.value("authorization"), QByteArray("Bearer tok-9"));
    QVERIFY(QFile::exists(QDir(m_documents.path()).filePath(QStringLiteral("c7.png"))));
}

QTEST_MAIN(FormElementsTest)
#include "FormElementsTest.moc"
