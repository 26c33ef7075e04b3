/*
 * Counts calls and sign-ups per client in windows held in memory, and refuses with 429 once a
 * window's allowance is used. Both maps go through spend(), which holds the one mutex while it
 * looks up, renews and counts. A counted call yields a CallUse, which giveBack() needs to find the
 * same window again.
 */
#include "Throttle.h"

#include "ApiException.h"
#include "Auth.h"
#include "ClientAddress.h"

namespace {

// Addresses whose windows are over are forgotten once this many are known.
constexpr std::size_t prunedAbove = 4096;

[[noreturn]] void refuseTooMany()
{
    throw ApiException(429, QStringLiteral("تعداد تلاش ها بیش از حد مجاز است، کمی بعد دوباره تلاش کنید"));
}

} // namespace

Throttle::Throttle(Settings settings)
    : m_settings(settings)
{
}

Throttle::CallUse Throttle::spendCall(const std::string &address)
{
    auto use = spend(m_calls, address, m_settings.addressCalls, m_settings.addressCallWindowSeconds);
    if (!use)
        refuseTooMany();
    return std::move(*use);
}

void Throttle::spendRefusedCall(const std::string &address)
{
    (void)spend(m_calls, address, m_settings.addressCalls, m_settings.addressCallWindowSeconds);
}

void Throttle::giveBack(const CallUse &use)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_calls.find(use.key);
    // A window that ended meanwhile counts the calls of the next one.
    if (found != m_calls.end() && found->second.start == use.windowStart && found->second.uses > 0)
        --found->second.uses;
}

void Throttle::spendSignUp(const std::string &address)
{
    if (!spend(m_signUps, address, m_settings.addressSignUps, m_settings.addressSignUpWindowSeconds))
        refuseTooMany();
}

std::optional<Throttle::CallUse> Throttle::spend(
    Windows &windows, const std::string &address, int allowance, qint64 windowSeconds)
{
    const qint64 now = Auth::now();
    const std::lock_guard lock(m_mutex);
    if (windows.size() > prunedAbove) {
        std::erase_if(windows, [&](const auto &entry) { return now - entry.second.start >= windowSeconds; });
    }
    std::string key = clientKey(address);
    Window &window = windows[key];
    // A window runs from its first use, not from a clock boundary: with 600 seconds, uses at 0 and
    // 599 share a window, and one at 600 opens the next.
    if (window.uses > 0 && now - window.start >= windowSeconds)
        window = {};
    if (window.uses == 0)
        window.start = now;
    // A refused use is not counted: with an allowance of 30, the 30th use passes and the 31st
    // leaves the count at 30.
    if (window.uses >= allowance)
        return std::nullopt;
    ++window.uses;
    return CallUse { std::move(key), window.start };
}
