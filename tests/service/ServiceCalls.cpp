/*
 * Sends requests to the service through the app's HTTP client, waits for each answer, and checks
 * the shape of the JSON that comes back. The call methods differ only in the request they make:
 * each blocks on the client's coroutine and passes the outcome through one conversion, so success
 * and refusal reach a test in the same form. The seeding function builds on these calls, feeding
 * the ids returned by earlier ones into later ones. The kind check stands apart and works on a
 * parsed object alone.
 */
#include "ServiceCalls.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <cmath>

// The client is held by shared pointer, so whoever takes it from client() may keep it after this
// object is gone.
ServiceCalls::ServiceCalls(const QUrl &base, const QString &token)
    : m_client(std::make_shared<ApiHttpClient>(base, token))
{
}

// An error that still carries a reply keeps its status and JSON, so a test can check a refusal
// just like a success. With no reply at all, the default Reply leaves status 0 and a null value.
ServiceCalls::Reply ServiceCalls::toReply(const HttpResult &result)
{
    if (result)
        return { result->status, result->json };
    if (result.error().reply)
        return { result.error().reply->status, result.error().reply->json };
    return {};
}

ServiceCalls::Reply ServiceCalls::get(
    const QString &path, const QueryParams &query, std::optional<QJsonObject> body)
{
    // waitFor runs a nested event loop until the coroutine ends, so other Qt events are handled
    // during the call and an application object must exist.
    return toReply(QCoro::waitFor(m_client->get(path, query, std::move(body))));
}

ServiceCalls::Reply ServiceCalls::post(const QString &path, const RequestBody &body)
{
    return toReply(QCoro::waitFor(m_client->post(path, body)));
}

ServiceCalls::Reply ServiceCalls::patch(
    const QString &path, const QueryParams &query, const RequestBody &body)
{
    return toReply(QCoro::waitFor(m_client->patch(path, query, body)));
}

ServiceCalls::Reply ServiceCalls::del(
    const QString &path, const QueryParams &query, std::optional<QJsonObject> body)
{
    return toReply(QCoro::waitFor(m_client->del(path, query, std::move(body))));
}

MultipartBody ServiceCalls::form(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    MultipartBody body;
    for (const auto &[key, value] : fields)
        body.append({ key, value });
    return body;
}

// Order matters: the note needs the party's id, the party the book's, and the entry those of
// party, book, bank and commodity. Statuses are not looked at here; a reply without a string id
// leaves its field empty, and later requests then carry that empty id.
SeededLedger seedLedger(ServiceCalls &calls, const QString &photoPath)
{
    SeededLedger seeded;
    seeded.book
        = calls
              .post(QStringLiteral("book"),
                  QJsonObject { { "name", "دفتر اصلی" }, { "description", "" }, { "currency", "ریال" } })
              .id();
    seeded.party
        = calls
              .post(QStringLiteral("accountParty"),
                  QJsonObject { { "name", "حسن" }, { "bookId", seeded.book }, { "phoneNumber", "" } })
              .id();
    seeded.note = calls
                      .post(QStringLiteral("accountParty/note"),
                          QJsonObject { { "text", "یادداشت" }, { "accountParty", seeded.party },
                              { "date", "2024-03-01T09:00:00.000" } })
                      .id();
    seeded.bank = calls
                      .post(QStringLiteral("bank"),
                          QJsonObject { { "name", "ملت" }, { "description", "" }, { "balance", 1000 } })
                      .id();
    seeded.bankTransaction = calls
                                 .post(QStringLiteral("bank/transaction"),
                                     ServiceCalls::form({ { "image", QVariant() }, { "description", "واریز" },
                                         { "ioType", "in" }, { "cost", 500 }, { "type", "کارت به کارت" },
                                         { "date", "2024-03-02T10:00:00.000" }, { "bank", seeded.bank } }))
                                 .id();
    seeded.commodity = calls
                           .post(QStringLiteral("commodity"),
                               ServiceCalls::form({ { "image", QVariant() }, { "name", "قند" },
                                   { "description", QVariant() }, { "unit", "کیلو" }, { "amount", 10 },
                                   { "sellPrice", 70 }, { "buyPrice", 50 } }))
                           .id();
    seeded.movement = calls
                          .post(QStringLiteral("warehouse/io"),
                              QJsonObject { { "amount", 2.5 }, { "price", 55 }, { "type", "in" },
                                  { "commodity", seeded.commodity }, { "description", "" } })
                          .id();
    // The goods lines travel as JSON text inside one form field, with the commodity's id put in
    // place of %1.
    MultipartBody entry = ServiceCalls::form({ { "description", "فروش" }, { "ioType", "out" },
        { "accountParty", seeded.party }, { "cost", 1400 }, { "date", "2024-03-03T11:00:00.000" },
        { "book", seeded.book }, { "type", QVariant() }, { "sendNotificationSms", QVariant() },
        { "bank", seeded.bank },
        { "commodities", QStringLiteral(R"([{"id":"%1","amount":2,"price":70}])").arg(seeded.commodity) } });
    // form() takes only key and value pairs, so the file part is added separately, ahead of the
    // other fields.
    entry.prepend({ QStringLiteral("image"), MultipartFile { photoPath, QStringLiteral("image/jpg") } });
    // The whole object is kept because one reply supplies three fields: the entry's id, its bank
    // transaction and the parts of its image path.
    const QJsonObject made = calls.post(QStringLiteral("book/transaction"), entry).object();
    seeded.entry = made.value("id").toString();
    seeded.entryBankTransaction = made.value("bankTransaction").toString();
    seeded.imagePath = QStringLiteral("transaction/") + made.value("imageId").toString()
        + made.value("imageType").toString();
    return seeded;
}

// Keys not listed are ignored, and an empty list gives true. A mismatch only warns and returns
// false, so the caller has to check the result for the test to fail.
bool hasKinds(const QJsonObject &object, std::initializer_list<std::pair<const char *, Kind>> keys)
{
    for (const auto &[key, kind] : keys) {
        // A missing key gives an undefined value, which fails each kind except OptionalString.
        const QJsonValue value = object.value(QLatin1String(key));
        bool ok = false;
        switch (kind) {
        case Kind::String:
            ok = value.isString();
            break;
        case Kind::Integer:
            ok = value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
            break;
        case Kind::Number:
            ok = value.isDouble();
            break;
        case Kind::Bool:
            ok = value.isBool();
            break;
        case Kind::Array:
            ok = value.isArray();
            break;
        case Kind::Object:
            ok = value.isObject();
            break;
        case Kind::OptionalString:
            ok = value.isUndefined() || value.isNull() || value.isString();
            break;
        }
        if (!ok) {
            qWarning().noquote() << "key" << key << "has the wrong kind in" << QJsonDocument(object).toJson();
            return false;
        }
    }
    return true;
}
