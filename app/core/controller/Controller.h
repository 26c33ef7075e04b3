#pragma once

#include "core/controller/BusyState.h"
#include "core/controller/Overloaded.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <array>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

template <typename Derived, typename Event, typename State>
class Controller;

// The QObject half of every controller: what QML and tests see. Named
// first among a controller's bases, so that QML knows it as a QObject with
// the properties below.
class ControllerBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // True while the controller's busy state is the current one: screens
    // show a spinner or their waiting overlay in place of the submit button.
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
    template <typename, typename, typename>
    friend class Controller;

    bool m_busy = false;
    std::shared_ptr<void> m_life = std::make_shared<int>(0);
};

namespace ControllerDetail {

// The alternative of a state variant that derives from BusyState, or void.
template <typename... S>
struct BusyOf {
    using type = void;
};
template <typename S, typename... Rest>
struct BusyOf<S, Rest...> {
    using type = std::conditional_t<std::is_base_of_v<BusyState, S>, S, typename BusyOf<Rest...>::type>;
};
template <typename V>
struct BusyOfVariant;
template <typename... S>
struct BusyOfVariant<std::variant<S...>> {
    static_assert((std::size_t(std::is_base_of_v<BusyState, S>) + ...) <= 1,
        "a controller has at most one state deriving from BusyState");
    using type = typename BusyOf<S...>::type;
};

} // namespace ControllerDetail

// What present() returns. Only Controller::visitState makes one, so the one
// way to write present() is a visit with a branch for every state.
class Presented {
private:
    Presented() = default;

    template <typename, typename, typename>
    friend class Controller;
};

// The state machine half, inherited after ControllerBase (QML's tools follow
// the first base only). The states are the controller's truth, emitted in
// order; what a screen sees follows from them in one place, present(): typed
// NOTIFY properties for what it shows and one typed signal per one-off
// outcome. No screen asks which state came; tests do (stateAs<S>(),
// StateRecorder). Handlers start as soon as an event is added and are not
// queued behind each other: while one awaits the service, later events run.
//
// A feature's controller: `<Feature>Events.h` (one plain struct per event
// kind, in a std::variant), `<Feature>States.h` (one per state kind, the
// initial state first, the busy state deriving from BusyState), and the
// controller itself. The book switcher of the home, a page with a list, a
// form and a sheet, is the example: the list is the store's
// (`SignedInUser.books`), the new-book form sends `createBook`, the sheet's
// confirm sends `deleteBook` (the edit is left out here):
//
//   // BooksStates.h
//   struct BooksInitialState { };
//   struct BooksBusyState : BusyState { };
//   struct BookCreatedState { Result<Book> result; };
//   struct BookDeletedState { Result<Book> result; };
//   struct BookInputErrorState { QString message; };
//   using BooksState = std::variant<BooksInitialState, BooksBusyState, BookCreatedState,
//       BookDeletedState, BookInputErrorState>;
//
//   // BooksController.h
//   class BooksController : public ControllerBase,
//                           public Controller<BooksController, BooksEvent, BooksState> {
//       Q_OBJECT
//       QML_ELEMENT
//   public:
//       // QML's: the services from the registry. Tests hand them in.
//       explicit BooksController(QObject *parent = nullptr);
//       BooksController(std::shared_ptr<BookRepository> books, std::shared_ptr<SignedInUser> user,
//           QObject *parent = nullptr);
//       // One invokable per event a screen sends, taking plain QML values.
//       Q_INVOKABLE void createBook(const QString &name, const QString &description,
//           Enums::BookCurrency currency) { add(CreateBookEvent { name, description, currency }); }
//       Q_INVOKABLE void deleteBook(const QString &bookId) { add(DeleteBookEvent { bookId }); }
//   Q_SIGNALS:
//       void bookCreated(const Book &book);   // one-off outcomes, typed
//       void bookDeleted(const Book &book);
//       void inputRefused(const QString &message);
//       void failed(const QString &message);
//   private:
//       Presented present(const BooksState &state) override;
//       QCoro::Task<> onCreateBook(CreateBookEvent event);
//       QCoro::Task<> onDeleteBook(DeleteBookEvent event);
//       std::shared_ptr<BookRepository> m_books;
//       std::shared_ptr<SignedInUser> m_user;
//   };
//
//   // BooksController.cpp: the constructor registers the handlers,
//   //     on<CreateBookEvent>(&BooksController::onCreateBook); ...
//   // A handler refuses bad input itself, then leaves the busy state, the
//   // await, the check that the controller still exists and the result
//   // state to callRepository.
//   QCoro::Task<> BooksController::onCreateBook(CreateBookEvent event)
//   {
//       const QString name = event.name.trimmed();
//       if (name.isEmpty())
//           emitState(BookInputErrorState { BookTexts::nameMissing });
//       else
//           co_await callRepository<BookCreatedState>(m_books, &BookRepository::createBook,
//               toWire(event.currency), event.description.trimmed(), name);
//   }
//   QCoro::Task<> BooksController::onDeleteBook(DeleteBookEvent event)
//   {
//       return callRepository<BookDeletedState>(m_books, &BookRepository::deleteBook, event.bookId);
//   }
//   // One branch per state, no catch-all: a state without a branch does not
//   // compile. `busy` follows BooksBusyState by itself. An accepted result
//   // goes to the store first, once, here; the signals come last (a screen
//   // may send the next event from a handler).
//   Presented BooksController::present(const BooksState &state)
//   {
//       return visitState(state,
//           [](const BooksInitialState &) {},
//           [](const BooksBusyState &) {},
//           [this](const BookCreatedState &s) {
//               if (s.result)
//                   m_user->applyBookAdded(*s.result);
//               emitOutcome(s.result, &BooksController::bookCreated, &BooksController::failed);
//           },
//           [this](const BookDeletedState &s) { ... applyBookDeleted ... },
//           [this](const BookInputErrorState &s) { Q_EMIT inputRefused(s.message); });
//   }
//
//   // The sheet: ListView { model: SignedInUser.books }, a spinner while
//   // `controller.busy`, and for messages and navigation only:
//   //     Connections { target: controller; function onBookDeleted(b: book) { sheet.close() } }
//   // A test: controller.deleteBook(id); QTRY_VERIFY(controller.stateAs<BookDeletedState>());
//   // then the store: the book is gone from SignedInUser's books.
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
    // The alternative of State that derives from BusyState, or void.
    using BusyStateType = typename ControllerDetail::BusyOfVariant<State>::type;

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
        ControllerBase &base = face();
        Q_EMIT base.stateEmitted();
        if constexpr (!std::is_void_v<BusyStateType>)
            base.setBusy(std::holds_alternative<BusyStateType>(state));
        // Given its own copy: a screen reacting to a signal may send an
        // event whose handler emits the next state at once.
        present(state);
    }

    // Derives the screen's properties and signals from a new state: one
    // visitState over it. A controller that only C++ reads through its
    // states (the store) keeps this one.
    virtual Presented present(const State &) { return {}; }

    // One branch per kind of state, each a lambda taking that kind. Without
    // a branch for some kind, or with a catch-all (`const auto &`), the
    // controller does not compile.
    template <typename... Branches>
    Presented visitState(const State &state, Branches... branches)
    {
        using Visitor = Overloaded<Branches...>;
        static_assert(!std::is_invocable_v<Visitor, const NotAState &>,
            "present(): no catch-all branch; write one branch per state");
        constexpr bool everyState = []<std::size_t... I>(std::index_sequence<I...>)
        {
            return (requireBranch<Visitor, std::variant_alternative_t<I, State>>() && ...);
        }
        (std::make_index_sequence<std::variant_size_v<State>> {});
        if constexpr (everyState)
            std::visit(Visitor { std::move(branches)... }, state);
        return {};
    }

    // Awaits one call of `service` (kept alive by the call) and returns its
    // result; empty when the controller went away meanwhile, and the
    // handler then stops without touching it.
    template <typename Service, typename Method, typename... Args>
    auto awaitCall(std::shared_ptr<Service> service, Method method, Args... args)
        -> QCoro::Task<std::optional<typename std::invoke_result_t<Method, Service &, Args...>::value_type>>
    {
        co_return co_await awaitGuarded(std::invoke(method, *service, std::move(args)...));
    }
    // The same for a call that needs no service: a document built or
    // messages parsed in the background.
    template <typename Function, typename... Args>
    requires std::is_invocable_v<Function, Args...>
    auto awaitCall(Function function, Args... args)
        -> QCoro::Task<std::optional<typename std::invoke_result_t<Function, Args...>::value_type>>
    {
        co_return co_await awaitGuarded(std::invoke(function, std::move(args)...));
    }

    // The step of every call: emits the busy state (`Busy`: another one, or
    // NoBusyState for none), awaits the call and, while the controller
    // still exists, emits ResultState { result }.
    template <typename ResultState, typename Busy = BusyStateType, typename Service, typename Method,
        typename... Args>
    QCoro::Task<> callRepository(std::shared_ptr<Service> service, Method method, Args... args)
    {
        static_assert(!std::is_void_v<Busy>, "callRepository: this controller has no busy state");
        if constexpr (!std::is_same_v<Busy, NoBusyState>)
            emitState(Busy {});
        auto result = co_await awaitCall(std::move(service), method, std::move(args)...);
        if (result)
            emitState(ResultState { std::move(*result) });
    }

    // True while a call of awaitCall or callRepository has not returned.
    [[nodiscard]] bool callRunning() const { return m_callsRunning > 0; }

private:
    struct NotAState { };

    template <typename T>
    QCoro::Task<std::optional<T>> awaitGuarded(QCoro::Task<T> call)
    {
        const auto guard = face().alive();
        ++m_callsRunning;
        auto result = co_await std::move(call);
        if (!guard)
            co_return std::nullopt;
        --m_callsRunning;
        co_return std::optional(std::move(result));
    }

    template <typename Visitor, typename S>
    static constexpr bool requireBranch()
    {
        // The state without a branch is named in the instantiation of this
        // function that the compiler reports.
        static_assert(std::is_invocable_v<Visitor, const S &>, "present(): a state has no branch");
        return std::is_invocable_v<Visitor, const S &>;
    }

    template <typename E, typename V, std::size_t I = 0>
    static constexpr std::size_t indexOf()
    {
        static_assert(I < std::variant_size_v<V>, "event kind is not part of this controller's events");
        if constexpr (std::is_same_v<std::variant_alternative_t<I, V>, E>)
            return I;
        else
            return indexOf<E, V, I + 1>();
    }

    ControllerBase &face() { return static_cast<ControllerBase &>(static_cast<Derived &>(*this)); }
    [[nodiscard]] const ControllerBase &face() const
    {
        return static_cast<const ControllerBase &>(static_cast<const Derived &>(*this));
    }

    std::array<std::function<void(Event)>, std::variant_size_v<Event>> m_handlers {};
    State m_state {};
    int m_callsRunning = 0;
};
