#pragma once

#include <QString>

// The service's stdout protocol lines (listening port, verification codes).
// Handler threads write concurrently, so each line is written whole and
// flushed at once for the process that reads it.
namespace ConsoleOutput {
void line(const QString &text);
}
