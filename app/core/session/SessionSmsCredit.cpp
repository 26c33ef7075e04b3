/*
 * Keeps the credit in one process-wide variable, zero until first set.
 */
#include "core/session/SessionSmsCredit.h"

namespace {
qint64 g_sessionSmsCredit = 0;
} // namespace

qint64 sessionSmsCredit()
{
    return g_sessionSmsCredit;
}

void setSessionSmsCredit(qint64 credit)
{
    g_sessionSmsCredit = credit;
}
