#pragma once

#include "core/controller/BusyState.h"
#include "core/user/UserRepository.h"

#include <QString>

#include <variant>

// Also the first state.
struct StartupChecking : BusyState { };

// No token is stored: no call was made.
struct StartupSignedOut { };

struct StartupUserResult {
    UserFetchResult result;

    [[nodiscard]] bool ok() const { return result.has_value(); }
    [[nodiscard]] UserProfile user() const { return result.value_or(UserProfile {}); }
    // What the user is shown for a failure: the service's text, or the
    // fallback when the failure carries none.
    [[nodiscard]] QString message() const;
};

struct StartupNoInternet { };

struct StartupVpnSuspected { };

using StartupState = std::variant<StartupChecking, StartupSignedOut, StartupUserResult, StartupNoInternet,
    StartupVpnSuspected>;
