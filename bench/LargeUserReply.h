#pragma once

#include <QByteArray>

// The user fetch's reply for a profile of 100,000 entries over 10,000
// parties in one book, in the shape and key order the reference service
// sends: ids of 24 hex digits, local dates with milliseconds, every optional
// key present and most of them null. About 34 MB.
namespace LargeUserReply {

constexpr int entryCount = 100'000;
constexpr int partyCount = 10'000;

QByteArray make();

} // namespace LargeUserReply
