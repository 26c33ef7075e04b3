#pragma once

#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <typeindex>
#include <unordered_map>

// What a call to a platform service finds when the host registered none: the
// caller handles it as a failed platform call.
struct MissingPlugin {
    QString service;
};

// The platform services the host registers at start, each under its
// interface type and a name. App reaches the platform only through these.
class PlatformPlugins {
public:
    static PlatformPlugins &instance();

    template <typename Interface>
    void registerPlugin(const QString &name, std::shared_ptr<Interface> plugin)
    {
        m_plugins[std::type_index(typeid(Interface))] = std::static_pointer_cast<void>(std::move(plugin));
        m_order.append(name);
    }

    template <typename Interface>
    [[nodiscard]] std::expected<std::shared_ptr<Interface>, MissingPlugin> find() const
    {
        const auto it = m_plugins.find(std::type_index(typeid(Interface)));
        if (it == m_plugins.end())
            return std::unexpected(MissingPlugin { QString::fromLatin1(typeid(Interface).name()) });
        return std::static_pointer_cast<Interface>(it->second);
    }

    // The names in the order they were registered.
    [[nodiscard]] QStringList registrationOrder() const { return m_order; }
    void reset();

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_plugins;
    QStringList m_order;
};

template <typename Interface>
std::expected<std::shared_ptr<Interface>, MissingPlugin> platformPlugin()
{
    return PlatformPlugins::instance().find<Interface>();
}
