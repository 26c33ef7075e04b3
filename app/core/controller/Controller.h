#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

// The QObject half of every controller: what QML and tests see.
class ControllerBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QVariant state READ stateValue NOTIFY stateChanged)

public:
    using QObject::QObject;
    ~ControllerBase() override;

    [[nodiscard]] QString stateName() const { return m_stateName; }
    [[nodiscard]] QVariant stateValue() const { return m_stateValue; }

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
    // Once per emitted state, in order; `name` is the state kind's type name.
    void stateChanged(const QString &name);

protected:
    [[nodiscard]] Alive alive() const { return Alive(m_life); }
    // "ns::TransactionsBusyState" -> "TransactionsBusyState".
    static QString unqualifiedTypeName(const char *name);
    void publish(QString name, QVariant value);

private:
    QString m_stateName;
    QVariant m_stateValue;
    std::shared_ptr<void> m_life = std::make_shared<int>(0);
};

// An event-driven state machine: one struct per event kind (alternatives of
// the variant Event), one per state kind (alternatives of State, the first
// being the initial state), one handler per event kind registered in the
// constructor. Handlers start as soon as an event is added and are not queued
// behind each other: while one awaits the service, later events run.
//
// A worked example:
//
//   struct CounterIncremented { int by = 1; };
//   struct CounterReset {};
//   using CounterEvent = std::variant<CounterIncremented, CounterReset>;
//
//   struct CounterIdle {};
//   struct CounterBusy {};
//   struct CounterValue { int value = 0; };
//   using CounterState = std::variant<CounterIdle, CounterBusy, CounterValue>;
//
//   class CounterController : public Controller<CounterController, CounterEvent, CounterState> {
//   public:
//       CounterController()
//       {
//           on<CounterIncremented>(&CounterController::onIncremented);
//           on<CounterReset>(&CounterController::onReset);
//       }
//
//   private:
//       QCoro::Task<> onIncremented(CounterIncremented event)
//       {
//           emitState(CounterBusy{});
//           const auto guard = alive();
//           co_await QCoro::sleepFor(10ms);   // a service call, say
//           if (!guard)
//               co_return;                    // the screen went away
//           m_value += event.by;
//           emitState(CounterValue{m_value});
//       }
//       QCoro::Task<> onReset(CounterReset) { m_value = 0; emitState(CounterValue{0}); co_return; }
//       int m_value = 0;
//   };
//
//   controller.add(CounterIncremented{2});  // CounterBusy now, CounterValue{2} later
template <typename Derived, typename Event, typename State>
class Controller : public ControllerBase {
public:
    using EventType = Event;
    using StateType = State;

    explicit Controller(QObject *parent = nullptr)
        : ControllerBase(parent)
    {
    }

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
        m_state = std::move(state);
        std::visit(
            [this](const auto &s) {
                using S = std::remove_cvref_t<decltype(s)>;
                publish(unqualifiedTypeName(QMetaType::fromType<S>().name()), QVariant::fromValue(s));
            },
            m_state);
    }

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
