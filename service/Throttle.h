#pragma once

#include <QtGlobal>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// What one client may cost the service before it is turned away: the calls
// anyone may make without a session (login, sign-up, verification, resend)
// are counted per client address, new sign-ups more strictly. (Password
// hashing, the dearest work of all, waits for its place before its call
// runs: see FairWorkers.) Counts live in memory: they guard the service,
// not the accounts (the per-phone allowances in Auth do that, in the
// database). Windows follow Auth::now(), so tests can step past them.
class Throttle {
public:
    struct Settings {
        int addressCalls = 100; // calls without a session per address and window
        qint64 addressCallWindowSeconds = 600;
        int addressSignUps = 30; // new accounts per address and window
        qint64 addressSignUpWindowSeconds = 3600;
    };

    explicit Throttle(Settings settings);

    // One call counted in its address's window.
    struct CallUse {
        std::string key;
        qint64 windowStart = 0;
    };
    // Counts one call without a session from the address (a client address
    // as the transport reports it); refuses (429) past the allowance.
    [[nodiscard]] CallUse spendCall(const std::string &address);
    // Gives a counted call back to its window, while that window runs: a
    // call turned away as busy did nothing, so it costs nothing.
    void giveBack(const CallUse &use);
    // Counts one new account made from the address; refuses (429) past it.
    void spendSignUp(const std::string &address);

    // Counts a call without a session the transport turned away before it
    // ran (no place to hash in): it costs its address as the call would
    // have, without a reply of its own past the allowance.
    void spendRefusedCall(const std::string &address);

private:
    struct Window {
        qint64 start = 0;
        int uses = 0;
    };
    using Windows = std::unordered_map<std::string, Window>;
    // Null past the allowance.
    std::optional<CallUse> spend(
        Windows &windows, const std::string &address, int allowance, qint64 windowSeconds);

    Settings m_settings;
    std::mutex m_mutex;
    Windows m_calls;
    Windows m_signUps;
};
