#include "core/controller/Controller.h"
#include "StateRecorder.h"

#include <QCoro/QCoroTimer>

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

struct SlowAdd {
    int by = 1;
    std::chrono::milliseconds delay { 0 };
};
struct Reset { };
using CounterEvent = std::variant<SlowAdd, Reset>;

struct CounterIdle { };
struct CounterBusy { };
struct CounterValue {
    int value = 0;
};
using CounterState = std::variant<CounterIdle, CounterBusy, CounterValue>;

class CounterController : public ControllerBase,
                          public Controller<CounterController, CounterEvent, CounterState> {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    CounterController()
    {
        on<SlowAdd>(&CounterController::onAdd);
        on<Reset>(&CounterController::onReset);
    }

    [[nodiscard]] int value() const { return m_shown; }

    static inline int handlersSeenDead = 0;

Q_SIGNALS:
    void valueChanged();
    void valueShown(int value);

private:
    void present(const CounterState &state) override
    {
        setBusy(std::holds_alternative<CounterBusy>(state));
        if (const auto *shown = std::get_if<CounterValue>(&state)) {
            assign(m_shown, shown->value, &CounterController::valueChanged);
            Q_EMIT valueShown(shown->value);
        }
    }

    QCoro::Task<> onAdd(SlowAdd event)
    {
        emitState(CounterBusy {});
        const auto guard = alive();
        co_await QCoro::sleepFor(event.delay);
        if (!guard) {
            ++handlersSeenDead;
            co_return;
        }
        m_value += event.by;
        emitState(CounterValue { m_value });
    }

    QCoro::Task<> onReset(Reset)
    {
        m_value = 0;
        emitState(CounterValue { 0 });
        co_return;
    }

    int m_value = 0;
    int m_shown = 0;
};

} // namespace

class ControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInTheFirstState()
    {
        CounterController controller;
        QVERIFY(controller.stateAs<CounterIdle>());
        QVERIFY(!controller.isBusy());
    }

    void statesComeInOrderAndTheFaceFollowsThem()
    {
        CounterController controller;
        StateRecorder states(controller);
        QSignalSpy busy(&controller, &ControllerBase::busyChanged);
        QSignalSpy changed(&controller, &CounterController::valueChanged);
        controller.add(SlowAdd { 2, 0ms });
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

    // A screen may send the next event from a signal handler; its states
    // come after the one that caused it, and the face ends on the last.
    void anEventSentFromASignalFollowsInOrder()
    {
        CounterController controller;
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
        CounterController controller;
        StateRecorder states(controller);
        controller.add(SlowAdd { 5, 50ms });
        controller.add(Reset {});
        QCOMPARE(states.kinds(), (stateKinds<CounterBusy, CounterValue>()));
        QCOMPARE(controller.stateAs<CounterValue>()->value, 0);
        QTRY_COMPARE(states.size(), 3);
        QCOMPARE(controller.stateAs<CounterValue>()->value, 5);
    }

    void aHandlerOutlivingItsControllerStopsSafely()
    {
        CounterController::handlersSeenDead = 0;
        {
            CounterController controller;
            controller.add(SlowAdd { 1, 20ms });
        }
        QTRY_COMPARE(CounterController::handlersSeenDead, 1);
    }
};

QTEST_GUILESS_MAIN(ControllerTest)
#include "ControllerTest.moc"
