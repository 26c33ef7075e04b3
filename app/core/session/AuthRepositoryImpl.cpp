/*
 * Turns the remote source's replies into the results the callers get, and adds what a sign-in or
 * sign-up changes in the preferences. Each call copies the shared pointers it needs into its own
 * coroutine frame, awaits the source, then converts the reply. Login also chooses the active book
 * and sign-up sets the new-user flag, both only on success.
 */
#include "core/session/AuthRepositoryImpl.h"

#include "core/network/FreedMemory.h"
#include "core/preferences/PreferencesStore.h"
#include "core/session/ActiveBookChoice.h"
#include "core/session/AuthRemoteDataSource.h"

AuthRepositoryImpl::AuthRepositoryImpl(
    std::shared_ptr<AuthRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences)
    : m_source(std::move(source))
    , m_preferences(std::move(preferences))
{
}

QCoro::Task<Result<UserProfile>> AuthRepositoryImpl::login(QString phoneNumber, QString password)
{
    // Held in the frame: the sign-in rebuilds the registry while it runs.
    auto source = m_source;
    auto preferences = m_preferences;
    Result<UserProfile> result
        = toResult(co_await source->postLogin(std::move(phoneNumber), std::move(password)));
    // The sign-in reply carries the whole profile, as the user fetch does.
    returnFreedMemory();
    // The choice needs the fetched profile, so it waits for the reply; a failed login chooses
    // nothing.
    if (result)
        chooseActiveBook(*result, *preferences);
    co_return result;
}

QCoro::Task<Result<QString>> AuthRepositoryImpl::signUp(QString name, QString phoneNumber, QString password)
{
    auto source = m_source;
    auto preferences = m_preferences;
    const Remote<void> remote
        = co_await source->postSignUp(std::move(name), std::move(phoneNumber), std::move(password));
    // A refused sign-up leaves the flag as it was.
    if (remote)
        preferences->saveNewUserFlag(true);
    co_return toTextResult(remote, AuthTexts::signedUp);
}

QCoro::Task<Result<UserProfile>> AuthRepositoryImpl::verifyCode(QString phoneNumber, QString code)
{
    auto source = m_source;
    co_return toResult(co_await source->postVerifyCode(std::move(phoneNumber), std::move(code)));
}

QCoro::Task<Result<QString>> AuthRepositoryImpl::resendCode(QString phoneNumber)
{
    // The copy keeps the source alive across the suspension even if this repository is destroyed
    // meanwhile.
    auto source = m_source;
    const Remote<void> remote = co_await source->postResendCode(std::move(phoneNumber));
    co_return toTextResult(remote, AuthTexts::codeResent);
}
