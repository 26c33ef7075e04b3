#include "transport/Dispatcher.h"

#include "ReplyRoom.h"

#include <QScopeGuard>

namespace transport {

Dispatcher::Dispatcher()
{
    set_keep_alive_max_count(maxRequestsPerConnection);
    // Called once the reply's headers, its length among them, are set
    // and before they are written: the body is moved out, so that
    // httplib writes the head alone and the body leaves as it is.
    set_post_routing_handler([](const httplib::Request &request, httplib::Response &response) {
        if (current && request.method != "HEAD")
            current->keepReplyBody(std::move(response.body));
    });
}

Dispatcher::Outcome Dispatcher::dispatch(
    std::string head, RequestStream::Body body, RequestStream::Peer peer, bool last)
{
    RequestStream stream(std::move(head), std::move(body), std::move(peer));
    // Requests are dispatched on the workers, each whole on its thread.
    current = &stream;
    std::size_t leased = 0;
    const ReplyRoom::Asker ask = [this, &leased](std::size_t bytes) {
        const auto granted = reserveReply(bytes);
        leased += granted.value_or(0);
        return granted.has_value();
    };
    ReplyRoom::setAsker(&ask);
    const auto done = qScopeGuard([] {
        current = nullptr;
        ReplyRoom::setAsker(nullptr);
    });
    bool closed = false;
    // httplib 0.11 leaves a GET's body unread; the party-entries call
    // sends its parameters as a JSON body on a GET.
    const auto readGetBody = [&stream](httplib::Request &request) {
        if (request.method == "GET")
            request.body = stream.takeBody();
    };
    const bool ok = process_request(stream, last, closed, readGetBody);
    return { stream.takeReply(), stream.takeReplyBody(), !ok || closed || last, leased };
}

thread_local RequestStream *Dispatcher::current = nullptr;

} // namespace transport
