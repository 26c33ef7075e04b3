#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Passwords, session tokens and verification codes. Nothing secret is kept
// in clear: passwords as salted PBKDF2, tokens and codes as SHA-256.
namespace Auth {

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>" with a fresh random salt.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &stored);

// A new bearer token: 256 random bits, URL-safe base64.
QString newToken();
QString sha256Hex(const QString &text);

// The user a bearer header names, when the token is known.
std::optional<QString> userForAuthorization(const QSqlDatabase &db, const std::string &header);

// Stores a new token for the user and returns it.
QString issueToken(const QSqlDatabase &db, const QString &userId);

// The stored form of a verification code for one user.
QString codeHash(const QString &userId, const QString &code);

} // namespace Auth
