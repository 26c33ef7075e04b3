#pragma once

#include "RequestStream.h"

#include <cstddef>
#include <functional>
#include <httplib.h>
#include <optional>
#include <string>

namespace transport {

// Requests on one connection; then it is closed, and the client opens
// another.
constexpr std::size_t maxRequestsPerConnection = 1000;

// httplib's server used only to route a complete request and encode its
// reply, with the same behaviour it had when it owned the sockets.
class Dispatcher : public httplib::Server {
public:
    Dispatcher();

    struct Outcome {
        std::string head;
        std::string body;
        bool close = false;
        std::size_t leased = 0; // room granted while it was built (ReplyRoom)

        [[nodiscard]] std::size_t size() const { return head.size() + body.size(); }
    };

    // Where a handler's ask for room for a large reply goes: the room
    // granted, or none.
    std::function<std::optional<std::size_t>(std::size_t)> reserveReply;

    Outcome dispatch(std::string head, RequestStream::Body body, RequestStream::Peer peer, bool last);

private:
    static thread_local RequestStream *current;
};

} // namespace transport
