#pragma once

#include "core/platform/PlatformInterfaces.h"

#include <QStringList>

// The device's network interfaces, as the VPN check lists them.
class FakeConnectivity : public NetworkConnectivity {
public:
    explicit FakeConnectivity(QStringList names)
        : m_names(std::move(names))
    {
    }
    [[nodiscard]] QStringList activeInterfaceNames() const override { return m_names; }

private:
    QStringList m_names;
};
