#pragma once

#include <QJsonObject>
#include <QString>
#include <httplib.h>
#include <optional>

// The keys of a request body, JSON object or multipart form, read with the
// kinds the calls expect. Every refusal is an ApiException (400) naming the
// key, so a bad request never reaches the database.
//
// In a multipart form every value is text: an empty text stands for a
// missing value, as the app sends one.
class RequestFields {
public:
    static RequestFields fromRequest(const httplib::Request &request);

    [[nodiscard]] bool isMultipart() const { return m_multipart; }

    // A text that must be present.
    [[nodiscard]] QString text(const QString &key) const;
    // A text that may be missing or null (or empty in a form).
    [[nodiscard]] std::optional<QString> optionalText(const QString &key) const;
    // A whole number that must be present.
    [[nodiscard]] qint64 integer(const QString &key) const;
    [[nodiscard]] std::optional<qint64> optionalInteger(const QString &key) const;
    // A number, whole or fractional, that may be missing.
    [[nodiscard]] std::optional<double> optionalNumber(const QString &key) const;
    [[nodiscard]] double number(const QString &key) const;
    // "true"/"false" in a form, a boolean in JSON; missing gives false.
    [[nodiscard]] bool flag(const QString &key) const;

    // A file part of a multipart form with content, when one was sent.
    [[nodiscard]] const httplib::MultipartFormData *file(const QString &key) const;

    [[nodiscard]] const QJsonObject &json() const { return m_json; }

    // The shared refusals, so every call words them alike.
    [[noreturn]] static void missing(const QString &key);
    [[noreturn]] static void invalid(const QString &key);

private:
    RequestFields() = default;
    [[nodiscard]] std::optional<QJsonValue> value(const QString &key) const;

    bool m_multipart = false;
    QJsonObject m_json;
    const httplib::Request *m_request = nullptr;
};
