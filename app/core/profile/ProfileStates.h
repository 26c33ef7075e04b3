#pragma once

#include "core/controller/BusyState.h"
#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QString>
#include <variant>

namespace ProfileTexts {
inline const QString nameMissing = QStringLiteral("نام را وارد کنید");
} // namespace ProfileTexts

struct ProfileInitial { };

// An update or the logout is under way.
struct ProfileLoading : BusyState { };

// Refused before any call: the name is blank.
struct ProfileNameMissing {
    QString message;
};

// The reduced user the service returned: only its name, card number and
// card holder are used.
struct ProfileEditResult {
    Result<UserProfile> result;
};

struct LogoutResult {
    Result<QString> result;
};

using ProfileState
    = std::variant<ProfileInitial, ProfileLoading, ProfileNameMissing, ProfileEditResult, LogoutResult>;
