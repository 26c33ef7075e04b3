#include "Throttle.h"

#include "ApiException.h"
#include "Auth.h"
#include "ClientAddress.h"

#include <chrono>

namespace {

// Addresses whose windows are over are forgotten once this many are known.
constexpr std::size_t prunedAbove = 4096;
// The longest a call waits for a place to hash in.
constexpr auto longestHashWait = std::chrono::seconds(10);

[[noreturn]] void refuseTooMany()
{
    throw ApiException(429, QStringLiteral("تعداد تلاش ها بیش از حد مجاز است، کمی بعد دوباره تلاش کنید"));
}

[[noreturn]] void refuseBusy()
{
    throw ApiException(503, QStringLiteral("سرور مشغول است، دوباره تلاش کنید"));
}

} // namespace

Throttle::Throttle(Settings settings)
    : m_settings(settings)
{
}

Throttle::CallUse Throttle::spendCall(const std::string &address)
{
    return spend(m_calls, address, m_settings.addressCalls, m_settings.addressCallWindowSeconds);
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
    (void)spend(m_signUps, address, m_settings.addressSignUps, m_settings.addressSignUpWindowSeconds);
}

Throttle::CallUse Throttle::spend(
    Windows &windows, const std::string &address, int allowance, qint64 windowSeconds)
{
    const qint64 now = Auth::now();
    const std::lock_guard lock(m_mutex);
    if (windows.size() > prunedAbove) {
        std::erase_if(windows, [&](const auto &entry) { return now - entry.second.start >= windowSeconds; });
    }
    std::string key = clientKey(address);
    Window &window = windows[key];
    if (window.uses > 0 && now - window.start >= windowSeconds)
        window = {};
    if (window.uses == 0)
        window.start = now;
    if (window.uses >= allowance)
        refuseTooMany();
    ++window.uses;
    return { std::move(key), window.start };
}

Throttle::HashPlace::HashPlace(Throttle &throttle)
    : m_throttle(throttle)
{
    std::unique_lock lock(throttle.m_mutex);
    if (throttle.m_hashing >= throttle.m_settings.hashes) {
        if (throttle.m_waiting >= throttle.m_settings.hashWaiters)
            refuseBusy();
        ++throttle.m_waiting;
        const bool freed = throttle.m_placeFreed.wait_for(
            lock, longestHashWait, [&throttle] { return throttle.m_hashing < throttle.m_settings.hashes; });
        --throttle.m_waiting;
        if (!freed)
            refuseBusy();
    }
    ++throttle.m_hashing;
}

Throttle::HashPlace::~HashPlace()
{
    {
        const std::lock_guard lock(m_throttle.m_mutex);
        --m_throttle.m_hashing;
    }
    m_throttle.m_placeFreed.notify_one();
}
