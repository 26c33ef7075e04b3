// The reference service's transport over loopback, the service running as
// a process of its own: a small call on a kept-alive connection against the
// 1 ms goal and against a bare socket round trip, and the calls per second
// of eight clients against one when no handler work is involved. (The user
// fetch's own scaling is in ServiceBenchmark.)
#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
    ServiceFixture service;
    int port = 0;
    QByteArray smallToken; // a user with nothing yet
};
Setup *setup = nullptr;

QByteArray userFetch(const QByteArray &token)
{
    return "GET /ac/users HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
}

// Calls on one kept-alive connection, opening another when the service
// ends one (it does after many calls).
class KeptAliveCaller {
public:
    explicit KeptAliveCaller(QByteArray request, QByteArray status = "200")
        : m_request(std::move(request))
        , m_status("HTTP/1.1 " + status)
    {
    }

    bool call()
    {
        if (!m_client)
            m_client = std::make_unique<RawHttpClient>(setup->port);
        if (!m_client->send(m_request))
            return false;
        const QByteArray reply = m_client->readReply();
        if (reply.contains("\r\nConnection: close\r\n"))
            m_client.reset();
        return reply.startsWith(m_status);
    }

private:
    QByteArray m_request;
    QByteArray m_status;
    std::unique_ptr<RawHttpClient> m_client;
};

// Seconds per round trip of a 100-byte message through a loopback socket
// to an echoing thread: the floor under any call.
double bareRoundTrip(int rounds)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    std::thread echo([listener] {
        const int peer = ::accept(listener, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::recv(peer, buffer, sizeof buffer, 0)) > 0)
            ::send(peer, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
        ::close(peer);
    });
    RawHttpClient client(ntohs(address.sin_port));
    const QByteArray message(100, 'x');
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        client.send(message);
        qsizetype received = 0;
        char buffer[256];
        while (received < message.size()) {
            const ssize_t n = ::recv(client.descriptor(), buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received += n;
        }
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    ::shutdown(client.descriptor(), SHUT_WR);
    echo.join();
    ::close(listener);
    return elapsed.count() / rounds;
}

void BM_KeptAliveSmallCall(benchmark::State &state)
{
    const double bare = bareRoundTrip(2000);
    KeptAliveCaller caller(userFetch(setup->smallToken));
    if (!caller.call()) // opens the connection
        state.SkipWithError("the service did not answer");
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!caller.call()) {
            state.SkipWithError("the service did not answer");
            break;
        }
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double perCall = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["call_ms"] = perCall * 1e3;
    state.counters["vs_1ms_goal"] = perCall / 1e-3;
    state.counters["bare_rtt_ms"] = bare * 1e3;
    state.counters["vs_bare_rtt"] = perCall / bare;
}
BENCHMARK(BM_KeptAliveSmallCall)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Calls per second of `clients` kept-alive clients making the same call
// side by side for `duration`.
double callRate(
    const QByteArray &request, const QByteArray &status, int clients, std::chrono::seconds duration)
{
    std::atomic<long> calls = 0;
    std::atomic<bool> failed = false;
    const auto end = Clock::now() + duration;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            KeptAliveCaller caller(request, status);
            while (Clock::now() < end) {
                if (!caller.call()) {
                    failed = true;
                    return;
                }
                ++calls;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    return failed ? 0.0 : static_cast<double>(calls) / static_cast<double>(duration.count());
}

void scaling(benchmark::State &state, const QByteArray &request, const QByteArray &status)
{
    for (auto _ : state) {
        const double one = callRate(request, status, 1, std::chrono::seconds(4));
        const double eight = callRate(request, status, 8, std::chrono::seconds(4));
        if (one == 0.0 || eight == 0.0) {
            state.SkipWithError("a call failed");
            break;
        }
        state.counters["one_client_per_s"] = one;
        state.counters["eight_clients_per_s"] = eight;
        state.counters["eight_vs_one"] = eight / one;
    }
}

// A call no handler takes (unknown path), so no database work: the
// transport's share of the scaling, apart from the handlers'.
void BM_TransportScaling(benchmark::State &state)
{
    scaling(state, "GET /ac/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "404");
}
BENCHMARK(BM_TransportScaling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("NILAR_SERVICE_BIN"))
        qputenv("NILAR_SERVICE_BIN", NILAR_SERVICE_BIN_DEFAULT);
    Setup prepared;
    setup = &prepared;
    if (!prepared.service.start()) {
        std::fprintf(stderr, "the service did not start\n");
        return 1;
    }
    prepared.port = prepared.service.baseAddress().port();
    prepared.smallToken
        = prepared.service
              .createUser(QStringLiteral("09120000041"), QStringLiteral("secret1"), QStringLiteral("کاربر"))
              .toLatin1();
    if (prepared.smallToken.isEmpty()) {
        std::fprintf(stderr, "cannot sign a user up\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
