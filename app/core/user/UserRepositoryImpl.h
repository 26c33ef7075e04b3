#pragma once

#include "core/user/UserRepository.h"

#include <memory>

class PreferencesStore;
class SignedInUser;
class UserRemoteDataSource;

class UserRepositoryImpl : public UserRepository {
public:
    UserRepositoryImpl(std::shared_ptr<UserRemoteDataSource> source,
        std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<SignedInUser> signedInUser);

    QCoro::Task<UserFetchResult> fetchUser() override;

private:
    std::shared_ptr<UserRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<SignedInUser> m_signedInUser;
};
