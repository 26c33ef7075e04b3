#include "core/session/AuthController.h"

#include "core/format/PersianFormat.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/AuthRepository.h"

namespace {
std::optional<QString> validatePhoneAndPassword(const QString &phoneNumber, const QString &password)
{
    // The length is that of the text as typed, spaces included.
    if (phoneNumber.trimmed().isEmpty() || phoneNumber.size() < 11)
        return AuthMessages::invalidPhone;
    const QString trimmedPassword = password.trimmed();
    if (trimmedPassword.isEmpty())
        return AuthMessages::emptyPassword;
    if (trimmedPassword.size() < 6)
        return AuthMessages::shortPassword;
    return std::nullopt;
}
} // namespace

AuthController::AuthController(QObject *parent)
    : AuthController(locate<AuthRepository>(), parent)
{
}

AuthController::AuthController(std::shared_ptr<AuthRepository> repository, QObject *parent)
    : ControllerBase(parent)
    , m_repository(std::move(repository))
{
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
    if (auto failed = validatePhoneAndPassword(form.phoneNumber, form.password))
        return failed;
    if (form.password != form.passwordRepeat)
        return AuthMessages::repeatMismatch;
    return std::nullopt;
}

void AuthController::present(const AuthState &state)
{
    setBusy(std::holds_alternative<AuthLoading>(state));
    assign(m_resendAvailable, std::holds_alternative<ResendAvailable>(state),
        &AuthController::resendAvailableChanged);
    if (const auto *failed = std::get_if<AuthValidationFailed>(&state))
        Q_EMIT validationFailed(failed->message);
    else if (const auto *login = std::get_if<LoginResult>(&state))
        emitOutcome(login->result, &AuthController::loginSucceeded, &AuthController::loginFailed);
    else if (const auto *signUp = std::get_if<SignUpResult>(&state))
        emitOutcome(signUp->result, &AuthController::signUpSucceeded, &AuthController::signUpFailed);
    else if (const auto *verify = std::get_if<VerifyCodeResult>(&state))
        emitOutcome(verify->result, &AuthController::verifyCodeSucceeded, &AuthController::verifyCodeFailed);
    else if (const auto *resend = std::get_if<ResendCodeResult>(&state))
        emitOutcome(resend->result, &AuthController::resendCodeSucceeded, &AuthController::resendCodeFailed);
}

// A handler marks the call as running before it starts it, and the flag is
// cleared before the result is emitted, so a screen reacting to the result
// may submit again. The repository call holds what it needs itself: the
// screen, and with it this controller, may be gone when the reply comes back.
template <typename ResultState, typename Value>
QCoro::Task<> AuthController::finishCall(QCoro::Task<Result<Value>> call)
{
    const auto guard = alive();
    Result<Value> result = co_await std::move(call);
    if (!guard)
        co_return;
    m_callRunning = false;
    ResultState state;
    state.result = std::move(result);
    emitState(std::move(state));
}

QCoro::Task<> AuthController::onLogin(LoginSubmitted event)
{
    if (m_callRunning)
        co_return;
    emitState(AuthLoading {});
    if (auto failed = validateLogin(event.phoneNumber, event.password)) {
        emitState(AuthValidationFailed { *failed });
        co_return;
    }
    m_callRunning = true;
    // Sent as typed, only the digits made ASCII: spaces around a password
    // are part of it.
    auto call = m_repository->login(toEnglishDigits(event.phoneNumber), toEnglishDigits(event.password));
    co_await finishCall<LoginResult>(std::move(call));
}

QCoro::Task<> AuthController::onSignUp(SignUpSubmitted event)
{
    if (m_callRunning)
        co_return;
    emitState(AuthLoading {});
    if (auto failed = validateSignUp(event)) {
        emitState(AuthValidationFailed { *failed });
        co_return;
    }
    m_callRunning = true;
    auto call = m_repository->signUp(
        event.name, toEnglishDigits(event.phoneNumber), toEnglishDigits(event.password));
    co_await finishCall<SignUpResult>(std::move(call));
}

QCoro::Task<> AuthController::onVerifyCode(VerifyCodeSubmitted event)
{
    if (m_callRunning)
        co_return;
    emitState(AuthLoading {});
    m_callRunning = true;
    auto call = m_repository->verifyCode(toEnglishDigits(event.phoneNumber), toEnglishDigits(event.code));
    co_await finishCall<VerifyCodeResult>(std::move(call));
}

QCoro::Task<> AuthController::onResendCode(ResendCodeRequested event)
{
    if (m_callRunning)
        co_return;
    emitState(AuthLoading {});
    m_callRunning = true;
    auto call = m_repository->resendCode(toEnglishDigits(event.phoneNumber));
    co_await finishCall<ResendCodeResult>(std::move(call));
}

QCoro::Task<> AuthController::onCountdownFinished(ResendCountdownFinished)
{
    emitState(ResendAvailable {});
    co_return;
}
