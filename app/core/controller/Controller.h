#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <array>
#include <expected>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

// The QObject half of every controller: what QML and tests see. Named
// first among a controller's bases, so that QML knows it as a QObject with
// the properties below.
class ControllerBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // True while a call is under way: screens show a spinner or their
    // waiting overlay in place of the submit button.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    using QObject::QObject;
    ~ControllerBase() override;

    [[nodiscard]] bool isBusy() const { return m_busy; }

    // True while the controller exists. A handler that awaited something
    // checks it before touching the controller again: the screen may have
    // closed and dropped its controller meanwhile.
    class Alive {
    public:
        explicit Alive(std::weak_ptr<void> token)
            : m_token(std::move(token))
        {
        }
        explicit operator bool() const { return !m_token.expired(); }

    private:
        std::weak_ptr<void> m_token;
    };

Q_SIGNALS:
    void busyChanged();
    // Once per emitted state, in order, before the screen's properties and
    // signals follow it. For C++ observers (tests), which read the state
    // itself; screens use the typed properties and signals.
    void stateEmitted();

protected:
    [[nodiscard]] Alive alive() const { return Alive(m_life); }
    void setBusy(bool busy);

    // Stores a property's new value and notifies only when it changed.
    template <typename Object, typename T>
    void assign(T &field, std::type_identity_t<T> value, void (Object::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(static_cast<Object *>(this)->*changed)();
    }

    // Emits a result's outcome as one of two typed signals: the value, or
    // the failure's message.
    template <typename Object, typename Value, typename Error>
    void emitOutcome(const std::expected<Value, Error> &result, void (Object::*succeeded)(const Value &),
        void (Object::*failed)(const Error &))
    {
        auto *self = static_cast<Object *>(this);
        if (result)
            Q_EMIT(self->*succeeded)(*result);
        else
            Q_EMIT(self->*failed)(result.error());
    }

private:
    bool m_busy = false;
    std::shared_ptr<void> m_life = std::make_shared<int>(0);
};

// The state machine half, inherited after ControllerBase (QML's tools follow
// the first base only): one struct per event kind (alternatives of the
// variant Event), one per state kind (alternatives of State, the first being
// the initial state), one handler per event kind registered in the
// constructor. Handlers start as soon as an event is added and are not
// queued behind each other: while one awaits the service, later events run.
//
// The states are the controller's truth, emitted in order; what a screen
// sees follows from them in one place, the controller's present(): typed
// NOTIFY properties for what it shows (busy, messages, data) and one typed
// signal per one-off outcome (a result, a failure, a move), carrying the
// state's fields. No screen ever asks which state came; tests do, with
// stateAs<S>(). A feature's controller is three files (the example keeps
// the bodies inline; the real ones live in the .cpp):
//
//   // CounterEvents.h: what the screen sends.
//   struct CounterIncremented { int by = 1; };
//   struct CounterReset { };
//   using CounterEvent = std::variant<CounterIncremented, CounterReset>;
//
//   // CounterStates.h: what the controller answers, the initial state first.
//   struct CounterInitial { };
//   struct CounterBusy { };
//   struct CounterValue { int value = 0; };
//   struct CounterFailed { QString message; };
//   using CounterState = std::variant<CounterInitial, CounterBusy, CounterValue, CounterFailed>;
//
//   // CounterController.h: the QML face.
//   class CounterController : public ControllerBase,
//                             public Controller<CounterController, CounterEvent, CounterState> {
//       Q_OBJECT
//       QML_ELEMENT
//       Q_PROPERTY(int value READ value NOTIFY valueChanged)
//
//   public:
//       // QML's: the services come from the registry.
//       explicit CounterController(QObject *parent = nullptr)
//           : CounterController(locate<CounterService>(), parent) { }
//       // Tests': the services are handed in.
//       CounterController(std::shared_ptr<CounterService> service, QObject *parent = nullptr)
//           : ControllerBase(parent), m_service(std::move(service))
//       {
//           on<CounterIncremented>(&CounterController::onIncremented);
//           on<CounterReset>(&CounterController::onReset);
//       }
//
//       // One invokable per event a screen sends, taking plain QML values.
//       Q_INVOKABLE void increment(int by) { add(CounterIncremented { by }); }
//       Q_INVOKABLE void reset() { add(CounterReset {}); }
//       int value() const { return m_value; }
//
//   Q_SIGNALS:
//       void valueChanged();
//       void failed(const QString &message);    // a one-off outcome
//
//   private:
//       // The one place where properties and signals follow the states:
//       // properties first, signals last (a screen may send the next
//       // event from a signal handler).
//       void present(const CounterState &state) override
//       {
//           setBusy(std::holds_alternative<CounterBusy>(state));
//           if (const auto *shown = std::get_if<CounterValue>(&state))
//               assign(m_value, shown->value, &CounterController::valueChanged);
//           else if (const auto *failure = std::get_if<CounterFailed>(&state))
//               Q_EMIT failed(failure->message);
//       }
//       QCoro::Task<> onIncremented(CounterIncremented event)
//       {
//           emitState(CounterBusy {});
//           const auto guard = alive();
//           auto service = m_service;             // kept alive by the frame
//           const Result<int> sum = co_await service->add(event.by);
//           if (!guard)
//               co_return;                        // the screen went away
//           if (sum)
//               emitState(CounterValue { *sum });
//           else
//               emitState(CounterFailed { sum.error() });
//       }
//       QCoro::Task<> onReset(CounterReset) { emitState(CounterValue { 0 }); co_return; }
//
//       std::shared_ptr<CounterService> m_service;
//       int m_value = 0;
//   };
//
//   // A screen: CounterController { id: counter; onFailed: message => ... }
//   //           Button { enabled: !counter.busy; onClicked: counter.increment(2) }
//   // A test:   controller.increment(2); QTRY_VERIFY(controller.stateAs<CounterValue>());
template <typename Derived, typename Event, typename State>
class Controller {
public:
    using EventType = Event;
    using StateType = State;

    Controller() = default;
    virtual ~Controller() = default;
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    // Sends an event to its handler, which starts at once.
    void add(Event event)
    {
        auto &handler = m_handlers[event.index()];
        Q_ASSERT_X(handler, "Controller::add", "no handler registered for this event kind");
        if (handler)
            handler(std::move(event));
    }

    [[nodiscard]] const State &state() const { return m_state; }

    template <typename S>
    [[nodiscard]] const S *stateAs() const
    {
        return std::get_if<S>(&m_state);
    }

protected:
    template <typename E>
    void on(QCoro::Task<> (Derived::*handler)(E))
    {
        constexpr auto index = indexOf<E, Event>();
        m_handlers[index] = [this, handler](Event event) {
            // The task runs on by itself; it is not awaited here.
            (static_cast<Derived *>(this)->*handler)(std::get<E>(std::move(event)));
        };
    }

    void emitState(State state)
    {
        m_state = state;
        Q_EMIT static_cast<ControllerBase &>(static_cast<Derived &>(*this)).stateEmitted();
        // Given its own copy: a screen reacting to a signal may send an
        // event whose handler emits the next state at once.
        present(state);
    }

    // Derives the screen's properties and signals from a new state.
    virtual void present(const State &) { }

private:
    template <typename E, typename V, std::size_t I = 0>
    static constexpr std::size_t indexOf()
    {
        static_assert(I < std::variant_size_v<V>, "event kind is not part of this controller's events");
        if constexpr (std::is_same_v<std::variant_alternative_t<I, V>, E>)
            return I;
        else
            return indexOf<E, V, I + 1>();
    }

    std::array<std::function<void(Event)>, std::variant_size_v<Event>> m_handlers {};
    State m_state {};
};
