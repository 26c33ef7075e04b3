#pragma once

#include "FairWorkers.h"
#include "HttpServer.h"
#include "transport/Asio.h"
#include "transport/Budgets.h"
#include "transport/Dispatcher.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace transport {

// The event loop, its connections and what they may hold, and the workers.
class Server {
public:
    Server();
    ~Server();

    asio::io_context io { 1 };
    tcp::acceptor acceptor { io };
    asio::steady_timer acceptPause { io };
    Dispatcher dispatcher;
    std::function<void(httplib::Response &)> fillRefusal;
    HttpServer::Classifier classify;
    std::function<void(const std::string &)> hashingRefused;
    std::size_t maxBodyBytes = 10 * 1024 * 1024;
    HttpServer::Limits limits;

    // The event loop's own bookkeeping of the open connections.
    ConnectionBudget connections;
    ReplyBudget replies { io, limits };
    RequestBudget requests { io, limits, maxBodyBytes, connections.reading };
    // Where lingering connections read what they drop: one for all, as the
    // event loop reads into it one connection at a time.
    std::array<char, 16 * 1024> scratch {};
    // Half the workers for one client or for writing, one write at a time
    // per client (see FairWorkers); made once the limits are known.
    std::optional<FairWorkers> workers;

    void accept();
    void admit(tcp::socket socket);
    // The whole reply to a request refused here; the connection closes
    // after it unless `keepOpen`.
    [[nodiscard]] std::string refusal(int status, bool keepOpen = false) const;
};

} // namespace transport
