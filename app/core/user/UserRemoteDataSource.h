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
    // POST "users/logout"; the reply is not read.
    virtual QCoro::Task<Remote<void>> postLogout() = 0;
    // PATCH "user": the reply is a reduced user, without books, accounts or
    // warehouse.
    virtual QCoro::Task<Remote<UserProfile>> patchUser(QString name, QString cardNumber, QString cardHolder)
        = 0;
};
