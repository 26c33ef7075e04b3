#pragma once

#include <QObject>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The process-wide registry of ready singletons, keyed by type.
//
// Entries are shared: whoever looked an instance up keeps it alive after the
// registry replaced it (a sign-in re-registers everything while the sign-in
// screen's controller is still running on the old instances).
class ServiceLocator {
public:
    static ServiceLocator &instance();

    void setAllowReassignment(bool allow) { m_allowReassignment = allow; }

    template <typename T>
    void registerSingleton(std::shared_ptr<T> object)
    {
        put(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(object)));
    }

    // Asking for a type that was never registered is a programming error.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> get() const
    {
        return std::static_pointer_cast<T>(find(std::type_index(typeid(T))));
    }

    template <typename T>
    [[nodiscard]] bool isRegistered() const
    {
        return m_entries.contains(std::type_index(typeid(T)));
    }

    // The types in the order they were first registered.
    [[nodiscard]] const std::vector<std::type_index> &registrationOrder() const { return m_order; }

    // Tests start from an empty registry.
    void reset();

private:
    void put(std::type_index type, std::shared_ptr<void> object);
    [[nodiscard]] std::shared_ptr<void> find(std::type_index type) const;

    std::unordered_map<std::type_index, std::shared_ptr<void>> m_entries;
    std::vector<std::type_index> m_order;
    bool m_allowReassignment = false;
};

// Makes a QObject singleton whose deletion is deferred to the event loop, so
// that dropping the last reference from inside one of its own signal handlers
// or coroutines never destroys it under its own feet.
template <typename T, typename... Args>
std::shared_ptr<T> makeShared(Args &&...args)
{
    if constexpr (std::is_base_of_v<QObject, T>)
        return std::shared_ptr<T>(
            new T(std::forward<Args>(args)...), [](T *object) { object->deleteLater(); });
    else
        return std::make_shared<T>(std::forward<Args>(args)...);
}

template <typename T>
std::shared_ptr<T> locate()
{
    return ServiceLocator::instance().get<T>();
}
