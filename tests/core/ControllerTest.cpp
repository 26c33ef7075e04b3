#include "core/controller/Controller.h"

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

class CounterController : public Controller<CounterController, CounterEvent, CounterState> {
public:
    CounterController()
    {
        on<SlowAdd>(&CounterController::onAdd);
        on<Reset>(&CounterController::onReset);
    }

    int resumedAfterDestruction = 0;
    static inline int handlersSeenDead = 0;

private:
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
};

QStringList names(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out.append(args.at(0).toString());
    return out;
}

} // namespace

Q_DECLARE_METATYPE(CounterValue)

class ControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInTheFirstState()
    {
        CounterController controller;
        QVERIFY(controller.stateAs<CounterIdle>());
        QCOMPARE(controller.stateName(), QString());
    }

    void statesComeInOrderWithTheirTypeNames()
    {
        CounterController controller;
        QSignalSpy spy(&controller, &ControllerBase::stateChanged);
        controller.add(SlowAdd { 2, 0ms });
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(names(spy), (QStringList { "CounterBusy", "CounterValue" }));
        QCOMPARE(controller.stateAs<CounterValue>()->value, 2);
        QCOMPARE(controller.stateValue().value<CounterValue>().value, 2);
    }

    // A waiting handler does not hold up later events: their states come
    // between its busy state and its result.
    void handlersAreNotQueued()
    {
        CounterController controller;
        QSignalSpy spy(&controller, &ControllerBase::stateChanged);
        controller.add(SlowAdd { 5, 50ms });
        controller.add(Reset {});
        QCOMPARE(names(spy), (QStringList { "CounterBusy", "CounterValue" }));
        QCOMPARE(controller.stateAs<CounterValue>()->value, 0);
        QTRY_COMPARE(spy.size(), 3);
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
