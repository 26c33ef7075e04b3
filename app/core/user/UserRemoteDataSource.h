#pragma once

#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QCoro/QCoroTask>

// The REST calls on the signed-in user.
class UserRemoteDataSource {
public:
    virtual ~UserRemoteDataSource() = default;
    // GET "users": the whole user with books, bank accounts and warehouse.
    virtual QCoro::Task<Remote<UserProfile>> getUser() = 0;
};
