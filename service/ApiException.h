#pragma once

#include <QString>
#include <exception>

// A refused call: the HTTP status and the Persian text the app shows.
// Thrown anywhere inside a handler; the router rolls the call's
// transaction back and answers {"message": text}.
class ApiException : public std::exception {
public:
    ApiException(int status, QString message)
        : m_status(status)
        , m_message(std::move(message))
    {
    }

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return "ApiException"; }

private:
    int m_status;
    QString m_message;
};
