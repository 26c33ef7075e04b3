/*
 * Turns each event from the sign-in screens into states, and each state into signals. A submit
 * handler drops the event while a call runs, shows AuthLoading, checks the input where there are
 * rules for it, and then awaits one repository call whose result becomes a state. present()
 * receives those states, keeps resendAvailable in step and emits the matching signal. For a login
 * or a verified code it first hands the user to SignedInUser, so slots of the success signal
 * already find the user signed in.
 */
#include "core/session/AuthController.h"

#include "core/format/PersianFormat.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/AuthRepository.h"
#include "core/store/SignedInUser.h"

namespace {
// The first broken rule wins, the phone number before the password. Both sign-in forms share these
// rules.
std::optional<QString> validatePhoneAndPassword(const QString &phoneNumber, const QString &password)
{
    // The length is that of the text as typed, spaces included.
    if (phoneNumber.trimmed().isEmpty() || phoneNumber.size() < 11)
        return AuthMessages::invalidPhone;
    // Trimmed only for the check: five letters between two spaces are seven characters as typed
    // but count as five here, and fail.
    const QString trimmedPassword = password.trimmed();
    if (trimmedPassword.isEmpty())
        return AuthMessages::emptyPassword;
    if (trimmedPassword.size() < 6)
        return AuthMessages::shortPassword;
    return std::nullopt;
}
} // namespace

// The repository is looked up once, here. A sign-in that rebuilds the registry leaves this
// controller on the instance it already holds.
AuthController::AuthController(QObject *parent)
    : AuthController(locate<AuthRepository>(), parent)
{
}

// Passing a repository replaces only that one; the signed-in user still comes from
// SignedInUser::registered().
AuthController::AuthController(std::shared_ptr<AuthRepository> repository, QObject *parent)
    : ControllerBase(parent)
    , m_repository(std::move(repository))
    , m_signedInUser(SignedInUser::registered())
{
    // One handler for each alternative of AuthEvent, so a new event needs its own line here.
    on<LoginSubmitted>(&AuthController::onLogin);
    on<SignUpSubmitted>(&AuthController::onSignUp);
    on<VerifyCodeSubmitted>(&AuthController::onVerifyCode);
    on<ResendCodeRequested>(&AuthController::onResendCode);
    on<ResendCountdownFinished>(&AuthController::onCountdownFinished);
}

AuthController::~AuthController() = default;

std::optional<QString> AuthController::validateLogin(const QString &phoneNumber, const QString &password)
{
    return validatePhoneAndPassword(phoneNumber, password);
}

std::optional<QString> AuthController::validateSignUp(const SignUpSubmitted &form)
{
    if (form.name.trimmed().isEmpty())
        return AuthMessages::emptyName;
    // The shared rules run before the repeat is compared, so a short password is reported as short
    // even when its repeat differs too.
    if (auto failed = validatePhoneAndPassword(form.phoneNumber, form.password))
        return failed;
    // Both texts are compared untrimmed, so a trailing space in just one of them is a mismatch.
    if (form.password != form.passwordRepeat)
        return AuthMessages::repeatMismatch;
    return std::nullopt;
}

Presented AuthController::present(const AuthState &state)
{
    // Set for every state, not just ResendAvailable: the AuthLoading of the next submission is
    // what turns it false again.
    assign(m_resendAvailable, std::holds_alternative<ResendAvailable>(state),
        &AuthController::resendAvailableChanged);
    return visitState(
        state, [](const AuthInitial &) {}, [](const AuthLoading &) {}, [](const ResendAvailable &) {},
        [this](const AuthValidationFailed &s) { Q_EMIT validationFailed(s.message); },
        [this](const LoginResult &s) {
            signIn(s.result);
            emitOutcome(s.result, &AuthController::loginSucceeded, &AuthController::loginFailed);
        },
        [this](const SignUpResult &s) {
            // No signIn() here: a successful sign-up carries a message, not a user.
            emitOutcome(s.result, &AuthController::signUpSucceeded, &AuthController::signUpFailed);
        },
        [this](const VerifyCodeResult &s) {
            signIn(s.result);
            emitOutcome(s.result, &AuthController::verifyCodeSucceeded, &AuthController::verifyCodeFailed);
        },
        [this](const ResendCodeResult &s) {
            emitOutcome(s.result, &AuthController::resendCodeSucceeded, &AuthController::resendCodeFailed);
        });
}

void AuthController::signIn(const Result<UserProfile> &result)
{
    // A failed result leaves the signed-in user as it was.
    if (result)
        m_signedInUser->signIn(*result);
}

// Each handler shows AuthLoading itself, before its checks; its call shows
// no busy state of its own. The repository call holds what it needs itself:
// the screen, and with it this controller, may be gone when the reply comes
// back.
QCoro::Task<> AuthController::onLogin(LoginSubmitted event)
{
    // Asked before AuthLoading is shown, so a dropped submission leaves the current state alone.
    if (callRunning())
        co_return;
    emitState(AuthLoading {});
    if (auto failed = validateLogin(event.phoneNumber, event.password)) {
        emitState(AuthValidationFailed { *failed });
        co_return;
    }
    // Sent as typed, only the digits made ASCII: spaces around a password
    // are part of it.
    co_await callRepository<LoginResult, NoBusyState>(m_repository, &AuthRepository::login,
        toEnglishDigits(event.phoneNumber), toEnglishDigits(event.password));
}

QCoro::Task<> AuthController::onSignUp(SignUpSubmitted event)
{
    if (callRunning())
        co_return;
    emitState(AuthLoading {});
    if (auto failed = validateSignUp(event)) {
        emitState(AuthValidationFailed { *failed });
        co_return;
    }
    // The name goes out exactly as typed, with neither its spaces trimmed nor its digits
    // converted.
    co_await callRepository<SignUpResult, NoBusyState>(m_repository, &AuthRepository::signUp, event.name,
        toEnglishDigits(event.phoneNumber), toEnglishDigits(event.password));
}

// The code has no local rule: an empty or wrong one is sent too, and the repository's result
// decides.
QCoro::Task<> AuthController::onVerifyCode(VerifyCodeSubmitted event)
{
    if (callRunning())
        co_return;
    emitState(AuthLoading {});
    co_await callRepository<VerifyCodeResult, NoBusyState>(m_repository, &AuthRepository::verifyCode,
        toEnglishDigits(event.phoneNumber), toEnglishDigits(event.code));
}

QCoro::Task<> AuthController::onResendCode(ResendCodeRequested event)
{
    if (callRunning())
        co_return;
    emitState(AuthLoading {});
    co_await callRepository<ResendCodeResult, NoBusyState>(
        m_repository, &AuthRepository::resendCode, toEnglishDigits(event.phoneNumber));
}

// Makes no call, so it does not ask callRunning() as the other handlers do.
QCoro::Task<> AuthController::onCountdownFinished(ResendCountdownFinished)
{
    emitState(ResendAvailable {});
    co_return;
}
