#pragma once

#include "core/user/UserRepository.h"

#include <memory>

class PreferencesStore;
class UserRemoteDataSource;

class UserRepositoryImpl : public UserRepository {
public:
    UserRepositoryImpl(
        std::shared_ptr<UserRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<UserFetchResult> fetchUser() override;

private:
    std::shared_ptr<UserRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
};
