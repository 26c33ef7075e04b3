#pragma once

#include "core/controller/BusyState.h"
#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QString>

#include <variant>

struct AuthInitial { };

// A call is under way: the screens show a spinner in place of their button.
struct AuthLoading : BusyState { };

struct AuthValidationFailed {
    QString message;
};

// The outcome of a call that signs the user in.
struct SignInOutcome {
    Result<UserProfile> result;

    [[nodiscard]] bool ok() const { return result.has_value(); }
    [[nodiscard]] UserProfile user() const { return result.value_or(UserProfile {}); }
    [[nodiscard]] QString message() const { return result ? QString() : result.error(); }
};

// The outcome of a call that succeeds with a fixed text: `message` is that
// text or the failure's.
struct TextOutcome {
    Result<QString> result;

    [[nodiscard]] bool ok() const { return result.has_value(); }
    [[nodiscard]] QString message() const { return result ? *result : result.error(); }
};

struct LoginResult : SignInOutcome { };

struct VerifyCodeResult : SignInOutcome { };

struct SignUpResult : TextOutcome { };

struct ResendCodeResult : TextOutcome { };

// The countdown ended: the resend link may be shown.
struct ResendAvailable { };

using AuthState = std::variant<AuthInitial, AuthLoading, AuthValidationFailed, LoginResult, SignUpResult,
    VerifyCodeResult, ResendCodeResult, ResendAvailable>;
