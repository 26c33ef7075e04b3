#pragma once

#include <cstddef>
#include <functional>

// Room for a large reply while it is built. The transport counts it with
// the replies kept for slow readers, so that the replies being built and
// the ones on their way share one budget: a handler asks before it builds a
// reply it knows will be large, and is refused as busy (503) when there is
// no room even once the replies whose clients read nothing have gone. A
// client that reads its reply keeps it.
namespace ReplyRoom {

// Grants `bytes` of room, or false when there is none.
using Asker = std::function<bool(std::size_t bytes)>;

// Where the request this thread runs asks (none: every ask is granted, as
// outside the transport); set by the transport around each request.
void setAsker(const Asker *asker);

// Refuses the call as busy (503) when the room cannot be had.
void require(std::size_t bytes);

} // namespace ReplyRoom
