#include "core/controller/Controller.h"
#include "StateRecorder.h"

#include <QCoro/QCoroTimer>

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A service whose answer comes after a delay, as a reply would.
class SlowAdder {
public:
    QCoro::Task<int> add(int value, int by, std::chrono::milliseconds delay)
    {
        co_await QCoro::sleepFor(delay);
        ++finished;
        co_return value + by;
    }
    int finished = 0;
};

struct SlowAdd {
    int by = 1;
    std::chrono::milliseconds delay { 0 };
};
// The same call without a busy state.
struct QuietAdd {
    int by = 1;
};
struct Reset { };
using CounterEvent = std::variant<SlowAdd, QuietAdd, Reset>;

struct CounterIdle { };
struct CounterBusy : BusyState { };
struct CounterValue {
    int value = 0;
};
using CounterState = std::variant<CounterIdle, CounterBusy, CounterValue>;

class CounterController : public ControllerBase,
                          public Controller<CounterController, CounterEvent, CounterState> {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    explicit CounterController(std::shared_ptr<SlowAdder> adder)
        : m_adder(std::move(adder))
    {
        on<SlowAdd>(&CounterController::onAdd);
        on<QuietAdd>(&CounterController::onQuietAdd);
        on<Reset>(&CounterController::onReset);
    }

    [[nodiscard]] int value() const { return m_shown; }
    // Whether a call still ran when each value was shown.
    QList<bool> callRunningAtValues;

Q_SIGNALS:
    void valueChanged();
    void valueShown(int value);

private:
    Presented present(const CounterState &state) override
    {
        return visitState(
            state, [](const CounterIdle &) {}, [](const CounterBusy &) {},
            [this](const CounterValue &s) {
                callRunningAtValues.append(callRunning());
                assign(m_shown, s.value, &CounterController::valueChanged);
                Q_EMIT valueShown(s.value);
            });
    }

    QCoro::Task<> onAdd(SlowAdd event)
    {
        return callRepository<CounterValue>(m_adder, &SlowAdder::add, m_shown, event.by, event.delay);
    }
    QCoro::Task<> onQuietAdd(QuietAdd event)
    {
        return callRepository<CounterValue, NoBusyState>(m_adder, &SlowAdder::add, m_shown, event.by, 5ms);
    }
    QCoro::Task<> onReset(Reset)
    {
        emitState(CounterValue { 0 });
        co_return;
    }

    std::shared_ptr<SlowAdder> m_adder;
    int m_shown = 0;
};

} // namespace

class ControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInTheFirstState()
    {
        CounterController controller(std::make_shared<SlowAdder>());
        QVERIFY(controller.stateAs<CounterIdle>());
        QVERIFY(!controller.isBusy());
    }

    // A call shows the busy state, then its result; `busy` follows the
    // state that derives from BusyState without a word from present().
    void statesComeInOrderAndTheFaceFollowsThem()
    {
        CounterController controller(std::make_shared<SlowAdder>());
        StateRecorder states(controller);
        QSignalSpy busy(&controller, &ControllerBase::busyChanged);
        QSignalSpy changed(&controller, &CounterController::valueChanged);
        controller.add(SlowAdd { 2, 0ms });
        QVERIFY(controller.isBusy());
        QTRY_COMPARE(states.size(), 2);
        QCOMPARE(states.kinds(), (stateKinds<CounterBusy, CounterValue>()));
        QCOMPARE(controller.stateAs<CounterValue>()->value, 2);
        QCOMPARE(controller.value(), 2);
        QCOMPARE(busy.size(), 2);
        QVERIFY(!controller.isBusy());
        // Notified on a change only.
        controller.add(SlowAdd { 0, 0ms });
        QTRY_COMPARE(states.size(), 4);
        QCOMPARE(changed.size(), 1);
    }

    // A call without a busy state leaves `busy` alone; either way the call
    // counts as ended when its result is shown, so a screen may send the
    // next one from the result's signal.
    void aQuietCallShowsOnlyItsResult()
    {
        CounterController controller(std::make_shared<SlowAdder>());
        StateRecorder states(controller);
        QSignalSpy busy(&controller, &ControllerBase::busyChanged);
        controller.add(QuietAdd { 3 });
        QVERIFY(!controller.isBusy());
        QTRY_COMPARE(states.size(), 1);
        QCOMPARE(states.kinds(), stateKinds<CounterValue>());
        QCOMPARE(controller.value(), 3);
        QVERIFY(busy.isEmpty());
        controller.add(SlowAdd { 1, 0ms });
        QTRY_COMPARE(controller.value(), 4);
        QCOMPARE(controller.callRunningAtValues, (QList<bool> { false, false }));
    }

    // A screen may send the next event from a signal handler; its states
    // come after the one that caused it, and the face ends on the last.
    void anEventSentFromASignalFollowsInOrder()
    {
        CounterController controller(std::make_shared<SlowAdder>());
        StateRecorder states(controller);
        QObject::connect(&controller, &CounterController::valueShown, &controller, [&controller](int value) {
            if (value == 2)
                controller.add(Reset {});
        });
        controller.add(SlowAdd { 2, 0ms });
        QTRY_COMPARE(states.size(), 3);
        QCOMPARE(states.kinds(), (stateKinds<CounterBusy, CounterValue, CounterValue>()));
        QCOMPARE(states.as<CounterValue>(2)->value, 0);
        QCOMPARE(controller.value(), 0);
        QVERIFY(!controller.isBusy());
    }

    // A waiting handler does not hold up later events: their states come
    // between its busy state and its result.
    void handlersAreNotQueued()
    {
        CounterController controller(std::make_shared<SlowAdder>());
        StateRecorder states(controller);
        controller.add(SlowAdd { 5, 50ms });
        controller.add(Reset {});
        QCOMPARE(states.kinds(), (stateKinds<CounterBusy, CounterValue>()));
        QCOMPARE(controller.stateAs<CounterValue>()->value, 0);
        QVERIFY(!controller.isBusy());
        QTRY_COMPARE(states.size(), 3);
        QCOMPARE(controller.stateAs<CounterValue>()->value, 5);
    }

    // The call ends after its controller is gone: the service finishes
    // (kept alive by the call), and nothing touches the dead controller.
    void aCallOutlivingItsControllerStopsSafely()
    {
        auto adder = std::make_shared<SlowAdder>();
        std::weak_ptr<SlowAdder> weakAdder = adder;
        {
            CounterController controller(std::move(adder));
            controller.add(SlowAdd { 1, 20ms });
        }
        QTRY_COMPARE(weakAdder.expired(), true);
    }
};

QTEST_GUILESS_MAIN(ControllerTest)
#include "ControllerTest.moc"
