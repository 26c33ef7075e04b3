/*
 * Reduces an address to its counting key; an IPv4 address mapped into IPv6 shares the key of its
 * plain form.
 */
#include "ClientAddress.h"

#include <QHostAddress>

std::string clientKey(const std::string &address)
{
    const QHostAddress host(QString::fromStdString(address));
    bool mappedV4 = false;
    const quint32 v4 = host.toIPv4Address(&mappedV4);
    if (mappedV4)
        return QHostAddress(v4).toString().toStdString();
    // Text that is no IP address is its own key.
    if (host.protocol() != QAbstractSocket::IPv6Protocol)
        return address;
    const Q_IPV6ADDR bytes = host.toIPv6Address();
    return "v6:" + QByteArray(reinterpret_cast<const char *>(bytes.c), 8).toHex().toStdString();
}
