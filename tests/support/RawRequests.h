#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

// Whole HTTP/1.1 requests as bytes, for clients that send them raw
// (`RawHttpClient`): the crowds of the flood tests and probes.

// A call to the service's `path` under /ac/, with the bearer token when
// there is one and the body with its type when there is one.
inline QByteArray rawRequest(const QByteArray &method, const QByteArray &path, const QString &token,
    const QByteArray &contentType = {}, const QByteArray &body = {})
{
    QByteArray text = method + " /ac/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty())
        text += "Authorization: Bearer " + token.toUtf8() + "\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n";
    return text + "\r\n" + body;
}

// An invoice of as many goods lines as one may hold, as a multipart form.
inline QByteArray rawLargestInvoice(
    const QString &token, const QString &book, const QString &party, const QString &commodity)
{
    QByteArray lines = "[";
    for (int i = 0; i < 2250; ++i)
        lines += R"({"id":")" + commodity.toUtf8() + R"(","amount":1,"price":5},)";
    lines.back() = ']';
    const QByteArray boundary = "nilar-raw-invoice";
    QByteArray body;
    const std::pair<QByteArray, QByteArray> fields[] = { { "description", "" }, { "ioType", "out" },
        { "accountParty", party.toUtf8() }, { "cost", "11250" }, { "date", "2024-02-01T10:00:00.000" },
        { "book", book.toUtf8() }, { "commodities", lines } };
    for (const auto &[name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
            + "\r\n";
    body += "--" + boundary + "--\r\n";
    return rawRequest("POST", "book/transaction", token, "multipart/form-data; boundary=" + boundary, body);
}

// A login with a phone and a password, to the login's path as the app
// spells it or as `path` spells it (below /ac/).
inline QByteArray rawLogin(
    const QByteArray &phone, const QByteArray &password, const QByteArray &path = "users/login")
{
    const QByteArray json = R"({"phoneNumber":")" + phone + R"(","password":")" + password + R"("})";
    return rawRequest("POST", path, {}, "application/json", json);
}
