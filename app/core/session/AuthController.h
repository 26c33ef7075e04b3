#pragma once

#include "core/controller/Controller.h"
#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class AuthRepository;

// Texts as the user typed them.
struct LoginSubmitted {
    QString phoneNumber;
    QString password;
};
struct SignUpSubmitted {
    QString name;
    QString phoneNumber;
    QString password;
    QString passwordRepeat;
};
struct VerifyCodeSubmitted {
    QString phoneNumber;
    QString code;
};
struct ResendCodeRequested {
    QString phoneNumber;
};
struct ResendCountdownFinished { };
using AuthEvent = std::variant<LoginSubmitted, SignUpSubmitted, VerifyCodeSubmitted, ResendCodeRequested,
    ResendCountdownFinished>;

struct AuthInitial {
    Q_GADGET
};

struct AuthLoading {
    Q_GADGET
};

struct AuthValidationFailed {
    Q_GADGET
    Q_PROPERTY(QString message MEMBER message)

public:
    QString message;
};

// The outcome of a call that signs the user in.
struct SignInOutcome {
    Q_GADGET
    Q_PROPERTY(bool ok READ ok)
    Q_PROPERTY(UserProfile user READ user)
    Q_PROPERTY(QString message READ message)

public:
    Result<UserProfile> result;

    [[nodiscard]] bool ok() const { return result.has_value(); }
    [[nodiscard]] UserProfile user() const { return result.value_or(UserProfile {}); }
    [[nodiscard]] QString message() const { return result ? QString() : result.error(); }
};

// The outcome of a call that succeeds with a fixed text: `message` is that
// text or the failure's.
struct TextOutcome {
    Q_GADGET
    Q_PROPERTY(bool ok READ ok)
    Q_PROPERTY(QString message READ message)

public:
    Result<QString> result;

    [[nodiscard]] bool ok() const { return result.has_value(); }
    [[nodiscard]] QString message() const { return result ? *result : result.error(); }
};

struct LoginResult : SignInOutcome {
    Q_GADGET
};

struct VerifyCodeResult : SignInOutcome {
    Q_GADGET
};

struct SignUpResult : TextOutcome {
    Q_GADGET
};

struct ResendCodeResult : TextOutcome {
    Q_GADGET
};

struct ResendAvailable {
    Q_GADGET
};

using AuthState = std::variant<AuthInitial, AuthLoading, AuthValidationFailed, LoginResult, SignUpResult,
    VerifyCodeResult, ResendCodeResult, ResendAvailable>;

namespace AuthMessages {
inline const QString invalidPhone = QStringLiteral("یک شماره همراه معتبر وارد کنید");
inline const QString emptyPassword = QStringLiteral("رمزعبور را وارد کنید");
inline const QString shortPassword = QStringLiteral("طول رمزعبور حداقل باید ۶ کاراکتر باشد");
inline const QString emptyName = QStringLiteral("نام و نام خانوادگی را وارد کنید");
inline const QString repeatMismatch = QStringLiteral("تکرار رمزعبور با رمزعبور وارد شده یکسان نیست");
} // namespace AuthMessages

// The sign-in screens' controller: validates what they send, calls the
// repository and reports each outcome.
//
// One call at a time: a submission that arrives while this controller's call
// runs is dropped. Two overlapping sign-ins would each store a session and
// rebuild the registry under the other.
class AuthController : public Controller<AuthController, AuthEvent, AuthState> {
    Q_OBJECT
    QML_ELEMENT

public:
    // Takes the registry's AuthRepository.
    explicit AuthController(QObject *parent = nullptr);
    explicit AuthController(std::shared_ptr<AuthRepository> repository, QObject *parent = nullptr);
    ~AuthController() override;

    [[nodiscard]] bool callRunning() const { return m_callRunning; }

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

private:
    QCoro::Task<> onLogin(LoginSubmitted event);
    QCoro::Task<> onSignUp(SignUpSubmitted event);
    QCoro::Task<> onVerifyCode(VerifyCodeSubmitted event);
    QCoro::Task<> onResendCode(ResendCodeRequested event);
    QCoro::Task<> onCountdownFinished(ResendCountdownFinished);
    // Awaits a started repository call and emits its result state.
    template <typename ResultState, typename Value>
    QCoro::Task<> finishCall(QCoro::Task<Result<Value>> call);

    std::shared_ptr<AuthRepository> m_repository;
    bool m_callRunning = false;
};
