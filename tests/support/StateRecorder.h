#pragma once

#include "core/controller/Controller.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <variant>

// The kind of a state type, as a recorder lists it: tests name the kinds by
// type, so a renamed state fails to build rather than to compare.
template <typename S>
QString stateKind()
{
    return QString::fromLatin1(QMetaType::fromType<S>().name());
}

template <typename... S>
QStringList stateKinds()
{
    return { stateKind<S>()... };
}

// The kind of the state a variant holds.
template <typename... S>
QString stateKindOf(const std::variant<S...> &state)
{
    return std::visit([](const auto &s) { return stateKind<std::remove_cvref_t<decltype(s)>>(); }, state);
}

// Every state a controller emits, in order, kept as the typed value.
template <typename C>
class StateRecorder {
public:
    using State = typename C::StateType;

    explicit StateRecorder(const C &controller)
    {
        m_connection = QObject::connect(&controller, &ControllerBase::stateEmitted,
            [this, &controller] { m_states.append(controller.state()); });
    }
    ~StateRecorder() { QObject::disconnect(m_connection); }
    StateRecorder(const StateRecorder &) = delete;
    StateRecorder &operator=(const StateRecorder &) = delete;

    [[nodiscard]] qsizetype size() const { return m_states.size(); }
    [[nodiscard]] const State &at(qsizetype i) const { return m_states.at(i); }

    // The i-th state when it is of kind S, else null.
    template <typename S>
    [[nodiscard]] const S *as(qsizetype i) const
    {
        return i < m_states.size() ? std::get_if<S>(&m_states.at(i)) : nullptr;
    }

    // The kinds in order, to compare with stateKinds<...>().
    [[nodiscard]] QStringList kinds() const
    {
        QStringList out;
        for (const State &state : m_states)
            out.append(stateKindOf(state));
        return out;
    }

    void clear() { m_states.clear(); }

private:
    QList<State> m_states;
    QMetaObject::Connection m_connection;
};
