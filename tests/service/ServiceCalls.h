#pragma once

#include "core/network/ApiHttpClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <initializer_list>
#include <memory>
#include <utility>

// Blocking calls to the reference service through the app's own HTTP client,
// so the requests are exactly what the app sends.
class ServiceCalls {
public:
    struct Reply {
        int status = 0; // 0: no reply
        QJsonValue json;
        [[nodiscard]] QJsonObject object() const { return json.toObject(); }
        [[nodiscard]] QJsonArray array() const { return json.toArray(); }
        [[nodiscard]] QString message() const { return object().value(QStringLiteral("message")).toString(); }
        [[nodiscard]] QString id() const { return object().value(QStringLiteral("id")).toString(); }
    };

    ServiceCalls(const QUrl &base, const QString &token);

    Reply get(const QString &path, const QueryParams &query = {}, std::optional<QJsonObject> body = {});
    Reply post(const QString &path, const RequestBody &body = {});
    Reply patch(const QString &path, const QueryParams &query, const RequestBody &body);
    Reply del(const QString &path, const QueryParams &query = {}, std::optional<QJsonObject> body = {});

    static QueryParams id(const QString &value) { return { { QStringLiteral("id"), value } }; }
    // A multipart body from (key, text) pairs, in order.
    static MultipartBody form(std::initializer_list<std::pair<QString, QVariant>> fields);

    [[nodiscard]] std::shared_ptr<ApiHttpClient> client() const { return m_client; }

    static Reply toReply(const HttpResult &result);

private:
    std::shared_ptr<ApiHttpClient> m_client;
};

// A user's ledger with one record of every kind, made through the calls.
struct SeededLedger {
    QString book;
    QString party;
    QString note;
    QString bank;
    QString bankTransaction; // a plain deposit
    QString commodity;
    QString movement; // a plain stock-in
    QString entry; // an invoice with a photo, a goods line and a bank
    QString entryBankTransaction;
    QString imagePath; // "transaction/<id><ext>"
};

SeededLedger seedLedger(ServiceCalls &calls, const QString &photoPath);

// Kinds the readers of the app require of a key.
enum class Kind { String, Integer, Number, Bool, Array, Object, OptionalString };
// Fails the current test (QVERIFY-style message) when a key is missing or of the wrong kind.
bool hasKinds(const QJsonObject &object, std::initializer_list<std::pair<const char *, Kind>> keys);
