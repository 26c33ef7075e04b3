/*
 * Answers the two connection questions of the session check: whether a host name resolves, and
 * whether an interface name hints at a tunnel. The lookup is a coroutine that waits on a pool
 * thread, while the interface check runs at once on the caller's thread.
 */
#include "core/session/SystemConnectionProbe.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QCoro/QCoroFuture>
#include <QHostInfo>
#include <QtConcurrent>
#include <array>

namespace {
const std::array<QLatin1StringView, 10> vpnInterfaceKeywords = {
    QLatin1StringView("tun"),
    QLatin1StringView("tap"),
    QLatin1StringView("ppp"),
    QLatin1StringView("pptp"),
    QLatin1StringView("l2tp"),
    QLatin1StringView("ipsec"),
    QLatin1StringView("vpn"),
    QLatin1StringView("wireguard"),
    QLatin1StringView("openvpn"),
    QLatin1StringView("softether"),
};
} // namespace

QString internetCheckHost()
{
    return qEnvironmentVariable("NILAR_INTERNET_HOST", QStringLiteral(NILAR_DEFAULT_INTERNET_HOST));
}

QCoro::Task<bool> hostResolves(QString host)
{
    // The blocking lookup runs off the UI thread; the check only waits for it.
    QFuture<QHostInfo> lookup = QtConcurrent::run([host] { return QHostInfo::fromName(host); });
    const QHostInfo info = co_await lookup;
    // A lookup can end without an error and still bring no address, so both are checked before the
    // first address is read.
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        co_return false;
    co_return !info.addresses().constFirst().isNull();
}

bool looksLikeVpn(const QStringList &interfaceNames)
{
    for (const QString &name : interfaceNames) {
        const QString lower = name.toLower();
        for (const auto keyword : vpnInterfaceKeywords) {
            // A match anywhere in the name counts: "utun3" contains "tun", while "wlan0" contains
            // none of the words. An empty list gives false.
            if (lower.contains(keyword))
                return true;
        }
    }
    return false;
}

QCoro::Task<bool> SystemConnectionProbe::hasInternet()
{
    QString host = internetCheckHost();
    co_return co_await hostResolves(std::move(host));
}

bool SystemConnectionProbe::isVpnActive()
{
    const auto connectivity = platformPlugin<NetworkConnectivity>();
    // Without the platform plugin there are no names to judge, so no VPN is reported.
    if (!connectivity)
        return false;
    return looksLikeVpn((*connectivity)->activeInterfaceNames());
}
