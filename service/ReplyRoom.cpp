/*
 * Turns a refusal by the calling thread's asker into a 503 exception.
 */
#include "ReplyRoom.h"

#include "ApiException.h"

namespace {

// Borrowed, so the asker must stay alive until replaced.
thread_local const ReplyRoom::Asker *current = nullptr;

} // namespace

void ReplyRoom::setAsker(const Asker *asker)
{
    current = asker;
}

void ReplyRoom::require(std::size_t bytes)
{
    if (current && !(*current)(bytes))
        throw ApiException(503, QStringLiteral("سرور مشغول است، دوباره تلاش کنید"));
}
