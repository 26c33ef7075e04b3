#pragma once

#include "core/records/UserProfile.h"

#include <memory>

// The one signed-in user that SignedInUser holds and every page reads; the
// store changes it in place.
using UserHandle = std::shared_ptr<UserProfile>;
