#include "core/controller/BusyState.h"
#include "core/controller/Controller.h"
#include "core/theme/Theme.h"
#include "core/ui/TopMessageCenter.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// A screen's controller: busy, then one of two outcomes.
struct Work {
    bool fail = false;
};
using WorkEvent = std::variant<Work>;
struct WorkIdle { };
struct WorkBusy : BusyState { };
struct WorkDone { };
struct WorkFailed { };
using WorkState = std::variant<WorkIdle, WorkBusy, WorkDone, WorkFailed>;

class WorkController : public ControllerBase, public Controller<WorkController, WorkEvent, WorkState> {
public:
    WorkController() { on<Work>(&WorkController::onWork); }
    void emitBusy() { emitState(WorkBusy {}); }
    void emitDone() { emitState(WorkDone {}); }

private:
    Presented present(const WorkState &state) override
    {
        return visitState(
            state, [](const WorkIdle &) {}, [](const WorkBusy &) {}, [](const WorkDone &) {},
            [](const WorkFailed &) {});
    }
    QCoro::Task<> onWork(Work work)
    {
        emitState(WorkBusy {});
        if (work.fail)
            emitState(WorkFailed {});
        else
            emitState(WorkDone {});
        co_return;
    }
};

// A window with a screen's waiting overlay bound to a controller's busy flag.
const char *const overlayWindowQml = R"(
import QtQuick
import QtQuick.Controls
import Nilar

ApplicationWindow {
    required property QtObject work
    width: 412
    height: 915
    visible: true
    LoadingOverlay { objectName: "overlay"; busy: work.busy }
}
)";

// The overlay of a window built around `work`, or null.
QObject *overlayOver(QQmlApplicationEngine &engine, WorkController &work)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({ { QStringLiteral("work"), QVariant::fromValue<QObject *>(&work) } });
    engine.loadData(overlayWindowQml);
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window->findChild<QObject *>(QStringLiteral("overlay"));
}

bool shown(const QObject *overlay)
{
    return overlay->property("opened").toBool();
}
} // namespace

class SharedUiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { TopMessageCenter::instance().dismiss(); }
    void topMessageDurations_data();
    void topMessageDurations();
    void aNewMessageReplacesTheShownOne();
    void overlayFollowsTheControllersBusyState_data();
    void overlayFollowsTheControllersBusyState();
    void overlayIsNeverStackedAndHidingNothingDoesNothing();
    void themeStyles();
};

void SharedUiTest::topMessageDurations_data()
{
    QTest::addColumn<MySnackbarType>("kind");
    QTest::addColumn<int>("millis");
    QTest::newRow("success") << MySnackbarType::success << 1000;
    QTest::newRow("info") << MySnackbarType::info << 3000;
    QTest::newRow("error") << MySnackbarType::error << 3000;
}

void SharedUiTest::topMessageDurations()
{
    QFETCH(MySnackbarType, kind);
    QFETCH(int, millis);
    auto &center = TopMessageCenter::instance();
    center.show(QStringLiteral("با موفقیت ثبت شد"), kind);
    QVERIFY(center.isShown());
    QCOMPARE(center.displayDuration(), millis);
    // Its time counts from when it has slid in, not from the start of the slide.
    QVERIFY(center.remainingTime() > TopMessageCenter::entranceDuration() + millis - 300);
    // Gone by itself once its time is up (generous bound: a loaded machine is slow).
    QTRY_VERIFY_WITH_TIMEOUT(!center.isShown(), TopMessageCenter::entranceDuration() + millis + 5000);
}

void SharedUiTest::aNewMessageReplacesTheShownOne()
{
    auto &center = TopMessageCenter::instance();
    center.show(QStringLiteral("با موفقیت ثبت شد"), MySnackbarType::success);
    center.show(QStringLiteral("مبلغ معتبر نیست"), MySnackbarType::error);
    QCOMPARE(center.text(), QStringLiteral("مبلغ معتبر نیست"));
    QCOMPARE(center.kind(), MySnackbarType::error);
    // The error keeps its own three seconds, not the rest of the success's one.
    QVERIFY(center.isShown());
    QCOMPARE(center.displayDuration(), 3000);
    QVERIFY(center.remainingTime() > 1000);
    center.dismiss();
    QVERIFY(!center.isShown());
}

void SharedUiTest::overlayFollowsTheControllersBusyState_data()
{
    QTest::addColumn<bool>("fail");
    QTest::newRow("success") << false;
    QTest::newRow("failure") << true;
}

void SharedUiTest::overlayFollowsTheControllersBusyState()
{
    QFETCH(bool, fail);
    WorkController controller;
    QQmlApplicationEngine engine;
    QObject *overlay = overlayOver(engine, controller);
    QVERIFY(overlay);
    QVERIFY(!shown(overlay));
    // Shown for the busy state, removed by the outcome, whichever it is.
    controller.emitBusy();
    QTRY_VERIFY(shown(overlay));
    controller.add(Work { fail });
    QTRY_VERIFY(!overlay->property("visible").toBool());
}

void SharedUiTest::overlayIsNeverStackedAndHidingNothingDoesNothing()
{
    WorkController controller;
    QQmlApplicationEngine engine;
    QObject *overlay = overlayOver(engine, controller);
    QVERIFY(overlay);
    QSignalSpy opened(overlay, SIGNAL(opened()));
    QSignalSpy closed(overlay, SIGNAL(closed()));
    // An outcome with nothing shown leaves nothing to remove.
    controller.emitDone();
    controller.emitBusy();
    controller.emitBusy();
    QTRY_VERIFY(shown(overlay));
    controller.emitDone();
    QTRY_COMPARE(closed.size(), 1);
    // Two busy states in a row opened one overlay, which one outcome removed.
    QCOMPARE(opened.size(), 1);
    QVERIFY(!overlay->property("visible").toBool());
}

void SharedUiTest::themeStyles()
{
    // At the smallest text scale of the clamp.
    const double scale = Theme::textScale();
    QCOMPARE(scale, 1.2);
    const QFont title = Theme::mediumTitle();
    QCOMPARE(title.family(), QStringLiteral("Vazirmatn"));
    QCOMPARE(title.pixelSize(), qRound(16 * scale));
    QCOMPARE(title.weight(), QFont::Bold);
    QCOMPARE(Theme().property("titleColor").value<QColor>(), QColor(0x0C, 0x0C, 0x0C));
    const QFont button = Theme::buttonFont();
    QCOMPARE(button.pixelSize(), qRound(16 * scale));
    QCOMPARE(button.weight(), QFont::Bold);
    Theme theme;
    QCOMPARE(theme.property("buttonForeground").value<QColor>(), QColor(0xEB, 0xEB, 0xEB));
    QCOMPARE(theme.property("buttonBackground").value<QColor>(), QColor(0x09, 0x2A, 0x5A));
    QCOMPARE(Theme::largeTitle().weight(), QFont::Black);
}

QTEST_MAIN(SharedUiTest)
#include "SharedUiTest.moc"
