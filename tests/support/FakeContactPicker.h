#pragma once

#include "core/platform/PlatformInterfaces.h"

// The device's contact picker as a test sees it: each pick answers with
// `contact` (none: the user cancelled) and is counted.
class FakeContactPicker : public ContactPicker {
public:
    std::optional<Contact> contact;
    int picks = 0;
    QCoro::Task<std::optional<Contact>> pickContact() override
    {
        ++picks;
        co_return contact;
    }
};
