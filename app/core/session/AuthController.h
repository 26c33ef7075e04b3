#pragma once

#include "core/controller/Controller.h"
#include "core/session/AuthEvents.h"
#include "core/session/AuthStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AuthRepository;
class SignedInUser;

namespace AuthMessages {
inline const QString invalidPhone = QStringLiteral("یک شماره همراه معتبر وارد کنید");
inline const QString emptyPassword = QStringLiteral("رمزعبور را وارد کنید");
inline const QString shortPassword = QStringLiteral("طول رمزعبور حداقل باید ۶ کاراکتر باشد");
inline const QString emptyName = QStringLiteral("نام و نام خانوادگی را وارد کنید");
inline const QString repeatMismatch = QStringLiteral("تکرار رمزعبور با رمزعبور وارد شده یکسان نیست");
} // namespace AuthMessages

// The sign-in screens' controller: validates what they send, calls the
// repository and reports each outcome. A signed-in user goes to the store's
// face (SignedInUser) before the screens hear of it.
//
// One call at a time: a submission that arrives while this controller's call
// runs is dropped. Two overlapping sign-ins would each store a session and
// rebuild the registry under the other.
class AuthController : public ControllerBase, public Controller<AuthController, AuthEvent, AuthState> {
    Q_OBJECT
    QML_ELEMENT
    // Only after the countdown ended, until the next state: the resend link
    // stands in for the countdown ring.
    Q_PROPERTY(bool resendAvailable READ isResendAvailable NOTIFY resendAvailableChanged)

public:
    // Takes the registry's AuthRepository.
    explicit AuthController(QObject *parent = nullptr);
    explicit AuthController(std::shared_ptr<AuthRepository> repository, QObject *parent = nullptr);
    ~AuthController() override;

    [[nodiscard]] bool isResendAvailable() const { return m_resendAvailable; }

    Q_INVOKABLE void submitLogin(const QString &phoneNumber, const QString &password)
    {
        add(LoginSubmitted { phoneNumber, password });
    }
    Q_INVOKABLE void submitSignUp(const QString &name, const QString &phoneNumber, const QString &password,
        const QString &passwordRepeat)
    {
        add(SignUpSubmitted { name, phoneNumber, password, passwordRepeat });
    }
    Q_INVOKABLE void submitVerifyCode(const QString &phoneNumber, const QString &code)
    {
        add(VerifyCodeSubmitted { phoneNumber, code });
    }
    Q_INVOKABLE void requestResendCode(const QString &phoneNumber)
    {
        add(ResendCodeRequested { phoneNumber });
    }
    Q_INVOKABLE void finishResendCountdown() { add(ResendCountdownFinished {}); }

    // The first rule a login fails, or none.
    [[nodiscard]] static std::optional<QString> validateLogin(
        const QString &phoneNumber, const QString &password);
    [[nodiscard]] static std::optional<QString> validateSignUp(const SignUpSubmitted &form);

Q_SIGNALS:
    void resendAvailableChanged();
    void validationFailed(const QString &message);
    void loginSucceeded(const UserProfile &user);
    void loginFailed(const QString &message);
    void signUpSucceeded(const QString &message);
    void signUpFailed(const QString &message);
    void verifyCodeSucceeded(const UserProfile &user);
    void verifyCodeFailed(const QString &message);
    void resendCodeSucceeded(const QString &message);
    void resendCodeFailed(const QString &message);

private:
    Presented present(const AuthState &state) override;
    // A login's or a code's accepted user becomes the signed-in one.
    void signIn(const Result<UserProfile> &result);

    QCoro::Task<> onLogin(LoginSubmitted event);
    QCoro::Task<> onSignUp(SignUpSubmitted event);
    QCoro::Task<> onVerifyCode(VerifyCodeSubmitted event);
    QCoro::Task<> onResendCode(ResendCodeRequested event);
    QCoro::Task<> onCountdownFinished(ResendCountdownFinished);
    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<SignedInUser> m_signedInUser;
    bool m_resendAvailable = false;
};
