/*
 * Makes the signed-in user's REST calls as coroutines over a shared HTTP client and turns the
 * replies into a profile, an empty success or an error.
 */
#pragma once

#include "core/user/UserRemoteDataSource.h"

#include <memory>

class ApiHttpClient;

class UserRemoteDataSourceImpl : public UserRemoteDataSource {
public:
    explicit UserRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<UserProfile>> getUser() override;
    QCoro::Task<Remote<void>> postLogout() override;
    QCoro::Task<Remote<UserProfile>> patchUser(QString name, QString cardNumber, QString cardHolder) override;

private:
    std::shared_ptr<ApiHttpClient> m_client;
};
