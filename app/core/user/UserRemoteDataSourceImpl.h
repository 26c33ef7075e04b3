#pragma once

#include "core/user/UserRemoteDataSource.h"

#include <memory>

class ApiHttpClient;

class UserRemoteDataSourceImpl : public UserRemoteDataSource {
public:
    explicit UserRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<UserProfile>> getUser() override;

private:
    std::shared_ptr<ApiHttpClient> m_client;
};
