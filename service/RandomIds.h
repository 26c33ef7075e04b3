#pragma once

#include <QByteArray>
#include <QString>

// Identifiers and secrets from the system's cryptographic generator.
namespace RandomIds {
// A record or image id: 96 random bits as 24 lower-case hex digits, so ids
// cannot be guessed from one another.
QString newId();
// Raw random bytes.
QByteArray bytes(int count);
// A four-digit verification code, leading zeros kept.
QString verificationCode();
} // namespace RandomIds
