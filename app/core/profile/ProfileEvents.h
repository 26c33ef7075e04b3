#pragma once

#include <QString>
#include <variant>

// The texts as typed in the edit sheet.
struct ProfileEditSubmitted {
    QString name;
    QString cardNumber;
    QString cardHolder;
};

struct LogoutRequested { };

using ProfileEvent = std::variant<ProfileEditSubmitted, LogoutRequested>;
