#pragma once

#include "core/session/ConnectionProbe.h"

#include <QString>
#include <QStringList>

// The host name whose lookup tells "no internet" from "service unreachable":
// NILAR_INTERNET_HOST when set, else the build's default.
[[nodiscard]] QString internetCheckHost();

// True when `host` resolves to at least one usable address.
QCoro::Task<bool> hostResolves(QString host);

// True when any name, in lower case, contains a word that tunnel and VPN
// interfaces carry ("utun0", "ppp0", "WireGuard").
[[nodiscard]] bool looksLikeVpn(const QStringList &interfaceNames);

// The real probe: a DNS lookup and the platform's interface names.
class SystemConnectionProbe : public ConnectionProbe {
public:
    QCoro::Task<bool> hasInternet() override;
    // False when the host provides no interface listing.
    [[nodiscard]] bool isVpnActive() override;
};
