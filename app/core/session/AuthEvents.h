#pragma once

#include <QString>

#include <variant>

// What the sign-in screens send, texts exactly as the user typed them.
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
