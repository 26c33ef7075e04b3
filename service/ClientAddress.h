#pragma once

#include <string>

// The key a client's connections and allowances are counted under: an IPv4
// address as it is, an IPv6 address by its first 64 bits. A host is given a
// whole /64, so counting single IPv6 addresses would let one client pass as
// millions.
std::string clientKey(const std::string &address);
