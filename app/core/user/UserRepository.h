#pragma once

#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QCoro/QCoroTask>
#include <expected>

// The user fetch fails with the whole ApiError: the session check needs its
// code, not only its message.
using UserFetchResult = std::expected<UserProfile, ApiError>;

class UserRepository {
public:
    virtual ~UserRepository() = default;
    // Fetches the user, makes one book active and stores the user's values in
    // the preferences; sets the session's SMS credit.
    virtual QCoro::Task<UserFetchResult> fetchUser() = 0;
};
