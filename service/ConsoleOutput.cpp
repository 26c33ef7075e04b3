/*
 * Encodes the text with its newline before taking a process-wide lock, then writes and flushes
 * under it.
 */
#include "ConsoleOutput.h"

#include <cstdio>
#include <mutex>

namespace ConsoleOutput {

void line(const QString &text)
{
    static std::mutex mutex;
    const QByteArray bytes = text.toUtf8() + '\n';
    const std::lock_guard lock(mutex);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace ConsoleOutput
