#pragma once

#include "core/platform/PlatformInterfaces.h"

// The system's sharing as a test sees it: the last text handed over, and
// what sharing answers.
class FakeShareSheet : public ShareSheet {
public:
    Outcome outcome;
    QString shared;
    Outcome shareText(const QString &text) override
    {
        shared = text;
        return outcome;
    }
};
