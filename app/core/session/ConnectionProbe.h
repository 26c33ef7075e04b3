#pragma once

#include <QCoro/QCoroTask>

// What the session check asks about the device's connection when the user
// fetch failed. Injected so that tests can drive every outcome.
class ConnectionProbe {
public:
    virtual ~ConnectionProbe() = default;
    // Does a public host name resolve?
    virtual QCoro::Task<bool> hasInternet() = 0;
    // Does a network interface look like a VPN tunnel?
    [[nodiscard]] virtual bool isVpnActive() = 0;
};
