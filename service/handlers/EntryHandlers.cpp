#include "ApiException.h"
#include "AttachmentStore.h"
#include "Call.h"
#include "Database.h"
#include "Ledger.h"
#include "RandomIds.h"
#include "RecordJson.h"
#include "Router.h"
#include "SqlTransaction.h"
#include "WireDate.h"
#include "handlers/Handlers.h"
#include "handlers/Lookup.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <simdjson.h>

namespace {

// One goods line of an invoice: commodity, quantity, unit price in Toman,
// and the id its stock movement is stored under.
struct GoodsLine {
    QString id;
    QString commodity;
    double amount = 0;
    qint64 price = 0;
};

// What a create or an edit sends; an edit sends no transfer kind and no SMS
// flag, and may leave the date out.
struct EntryInput {
    QString partyId;
    QString bookId;
    QString ioType;
    qint64 cost = 0;
    std::optional<QString> date;
    std::optional<QString> description;
    std::optional<QString> type;
    std::optional<QString> bankId;
    QList<GoodsLine> lines;
    bool sendSms = false;
};

// The longest descriptions: the form's, or a whole bank SMS recorded as one.
constexpr qsizetype descriptionLength = 500;
constexpr qsizetype transferKindLength = 64;
// The most goods lines of one entry: what its invoice document can print.
// The document stops at 100 pages; an A4 page holds 23 rows below the
// repeated column header, and the first page's parties box and the last
// page's total, balance and card take about two pages' rows.
constexpr qsizetype maxGoodsLines = 2250;

QString persianDigits(qint64 number)
{
    QString text = QString::number(number);
    for (QChar &c : text)
        c = QChar(0x06F0 + c.digitValue());
    return text;
}

// The most bytes a goods line's text may take; one as the app writes it
// takes under 150.
constexpr qsizetype maxLineBytes = 512;

// "commodities" is the JSON text of [{"id", "amount", "price"}, ...]. It is
// read where it lies, and a text longer than the most lines may take is
// refused before anything is made of it, so that what parsing makes stays
// within a bound of its own whatever the body holds.
QList<GoodsLine> readLines(const RequestFields &fields)
{
    namespace dom = simdjson::dom;
    const QString key = QStringLiteral("commodities");
    const auto text = fields.formBytes(key);
    if (!text)
        return {};
    if (text->size() > std::size_t(maxGoodsLines * maxLineBytes))
        RequestFields::tooLong(key);
    const simdjson::padded_string padded(*text);
    dom::parser parser;
    dom::array elements;
    if (parser.parse(padded).get_array().get(elements) != simdjson::SUCCESS)
        RequestFields::invalid(key);
    if (elements.size() > std::size_t(maxGoodsLines))
        throw ApiException(400,
            QStringLiteral(
                "فاکتور بیش از %1 ردیف کالا نمی‌تواند داشته باشد")
                .arg(persianDigits(maxGoodsLines)));
    QList<GoodsLine> lines;
    lines.reserve(qsizetype(elements.size()));
    for (const dom::element element : elements) {
        std::string_view id;
        double amount = 0;
        double price = 0;
        dom::object line;
        if (element.get_object().get(line) != simdjson::SUCCESS
            || line["id"].get_string().get(id) != simdjson::SUCCESS
            || line["amount"].get_double().get(amount) != simdjson::SUCCESS
            || line["price"].get_double().get(price) != simdjson::SUCCESS || !std::isfinite(amount)
            || std::trunc(price) != price || std::fabs(price) > 1e15 || std::fabs(amount) > 1e15)
            RequestFields::invalid(key);
        const double quantity = RequestFields::movedQuantity(amount);
        RequestFields::requirePositive(price, QStringLiteral("مبلغ معتبر نیست"));
        lines.append({ RandomIds::newId(), QString::fromUtf8(id.data(), qsizetype(id.size())), quantity,
            static_cast<qint64>(price) });
    }
    return lines;
}

// A notification SMS reaches only a mobile number of Iran, as the party's
// phone reads once its Persian or Arabic-Indic digits are ASCII: 09…, +989…,
// 00989… or 989…, nine digits after the 9.
bool isMobileNumber(const QString &phone)
{
    QString ascii = phone.trimmed();
    for (QChar &c : ascii) {
        if ((c >= QChar(0x06F0) && c <= QChar(0x06F9)) || (c >= QChar(0x0660) && c <= QChar(0x0669)))
            c = QChar(u'0' + c.digitValue());
    }
    static const QRegularExpression mobile(QStringLiteral("^(0|\\+98|0098|98)9[0-9]{9}$"));
    return mobile.match(ascii).hasMatch();
}

EntryInput readEntry(Call &call, bool creating)
{
    const RequestFields &fields = call.fields();
    if (!fields.isMultipart())
        throw ApiException(400, QStringLiteral("محتوای درخواست معتبر نیست"));
    EntryInput input;
    input.partyId = fields.text(QStringLiteral("accountParty"));
    input.bookId = fields.optionalText(QStringLiteral("book")).value_or(QStringLiteral(""));
    input.ioType = Lookup::direction(fields.text(QStringLiteral("ioType")), QStringLiteral("ioType"));
    input.cost = fields.integer(QStringLiteral("cost"));
    RequestFields::requirePositive(static_cast<double>(input.cost), QStringLiteral("مبلغ معتبر نیست"));
    if (const auto date = fields.optionalText(QStringLiteral("date")))
        input.date = WireDate::normalise(*date, QStringLiteral("date"));
    else if (creating)
        RequestFields::missing(QStringLiteral("date"));
    input.description = fields.optionalTypedText(QStringLiteral("description"), descriptionLength, true);
    input.bankId = fields.optionalText(QStringLiteral("bank"));
    input.lines = readLines(fields);
    if (creating) {
        input.type = fields.optionalTypedText(QStringLiteral("type"), transferKindLength);
        input.sendSms = fields.flag(QStringLiteral("sendNotificationSms"));
    }
    return input;
}

// The party, bank and commodities must all be the user's; the party must be
// in the book the call names (the active book).
void checkReferences(Call &call, const QString &userId, const EntryInput &input, const QString &entryBook)
{
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Party, input.partyId, userId);
    const QString partyBook = Lookup::column(db, Lookup::Kind::Party, input.partyId, "book_id").toString();
    if (input.bookId != partyBook)
        Lookup::notFound(Lookup::Kind::Book);
    if (!entryBook.isEmpty() && partyBook != entryBook)
        Lookup::notFound(Lookup::Kind::Party);
    if (input.bankId)
        Lookup::requireOwned(db, Lookup::Kind::Bank, *input.bankId, userId);
    QSet<QString> commodities;
    for (const GoodsLine &line : input.lines)
        commodities.insert(line.commodity);
    Lookup::requireOwned(db, Lookup::Kind::Commodity, commodities, userId);
}

// Writes the goods lines as movements in the entry's direction; a purchase
// sets the buy price and a sale the sale price of each commodity, the last
// line's price where several lines name it. One statement for every line,
// and what the lines share in the form SQLite takes, made once: the largest
// invoice holds the write lock about as long as SQLite takes to insert it.
void writeLines(Call &call, const QString &userId, const QString &entryId, const QString &ioType,
    const QString &date, const QList<GoodsLine> &lines)
{
    const QSqlDatabase db = call.db();
    const QByteArray user = userId.toUtf8();
    const QByteArray entry = entryId.toUtf8();
    const QByteArray direction = ioType.toUtf8();
    const QByteArray day = date.toUtf8();
    const auto view = [](const QByteArray &utf8) { return std::string_view(utf8.constData(), utf8.size()); };
    QHash<QString, qint64> prices;
    SqlStatement insert(db,
        "INSERT INTO movements (id, user_id, commodity_id, entry_id, amount, price, io_type, date) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const GoodsLine &line : lines) {
        insert.reset()
            .bind(line.id)
            .bind(view(user))
            .bind(line.commodity)
            .bind(view(entry))
            .bind(line.amount)
            .bind(line.price)
            .bind(view(direction))
            .bind(view(day))
            .run();
        prices.insert(line.commodity, line.price);
    }
    const char *const setPrice = ioType == QLatin1String("in")
        ? "UPDATE commodities SET buy_price = ? WHERE id = ?"
        : "UPDATE commodities SET sell_price = ? WHERE id = ?";
    SqlStatement update(db, setPrice);
    for (auto price = prices.cbegin(); price != prices.cend(); ++price)
        update.reset().bind(price.value()).bind(price.key()).run();
}

// Keeps the entry's bank transaction in step with the entry: made, moved to
// another account, changed or removed as the entry's bank is.
void attachBank(
    Call &call, const QString &userId, const QString &entryId, const std::optional<QString> &bankId)
{
    const QSqlDatabase db = call.db();
    if (!bankId) {
        runSql(db, QStringLiteral("DELETE FROM bank_transactions WHERE entry_id = ?"), { entryId });
        return;
    }
    QSqlQuery entry = runSql(db,
        QStringLiteral("SELECT cost, io_type, type, description, date FROM entries WHERE id = ?"),
        { entryId });
    entry.next();
    const QVariantList values { *bankId, entry.value(0), entry.value(1), entry.value(2), entry.value(3),
        entry.value(4) };
    const QVariant existing
        = sqlScalar(db, QStringLiteral("SELECT id FROM bank_transactions WHERE entry_id = ?"), { entryId });
    if (existing.isValid()) {
        runSql(db,
            QStringLiteral("UPDATE bank_transactions SET bank_id = ?, cost = ?, io_type = ?, type = ?, "
                           "description = ?, date = ? WHERE id = ?"),
            values + QVariantList { existing });
    } else {
        runSql(db,
            QStringLiteral(
                "INSERT INTO bank_transactions (bank_id, cost, io_type, type, description, date, id, "
                "user_id, entry_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values + QVariantList { RandomIds::newId(), userId, entryId });
    }
}

QVariant nullableText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

void bookEntries(Call &call, httplib::Response &response)
{
    const QString bookId = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    Lookup::requireOwned(call.db(), Lookup::Kind::Book, bookId, call.requireUser());
    std::string reply = RecordJson::entriesOfBook(call.db(), bookId);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

// The entry as it was written, sent as the JSON text it is read into.
void createEntry(Call &call, httplib::Response &response)
{
    const EntryInput input = readEntry(call, true);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    checkReferences(call, userId, input, QString());
    const QSqlDatabase db = call.db();
    if (input.sendSms) {
        const qint64 credit
            = sqlScalar(db, QStringLiteral("SELECT sms_credit FROM users WHERE id = ?"), { userId })
                  .toLongLong();
        if (credit <= 0)
            throw ApiException(400,
                QStringLiteral("اعتبار پیامکی شما برای ارسال پیام کافی نیست برای افزایش اعتبار به "
                               "پشتیبانی برنامه پیام بدهید"));
        // Refused before anything is stored: the app keeps the form open
        // with this message and leaves its count of the credit as it was.
        if (!isMobileNumber(Lookup::column(db, Lookup::Kind::Party, input.partyId, "phone").toString()))
            throw ApiException(400,
                QStringLiteral("شماره همراه طرف حساب برای ارسال پیامک معتبر نیست، ابتدا از قسمت ویرایش "
                               "طرف حساب شماره همراه را اصلاح کنید"));
        runSql(db, QStringLiteral("UPDATE users SET sms_credit = sms_credit - 1 WHERE id = ?"), { userId });
    }
    std::optional<AttachmentStore::StoredImage> image;
    if (const auto *file = call.fields().file(QStringLiteral("image")))
        image = call.attachments().save(call, userId, AttachmentStore::Folder::Transaction, *file);

    const QString id = RandomIds::newId();
    runSql(db,
        QStringLiteral(
            "INSERT INTO entries (id, user_id, book_id, party_id, cost, io_type, type, description, date, "
            "image_id, image_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { id, userId, input.bookId, input.partyId, input.cost, input.ioType, nullableText(input.type),
            nullableText(input.description), *input.date,
            nullableText(image ? std::optional(image->id) : std::nullopt),
            nullableText(image ? std::optional(image->extension) : std::nullopt) });
    writeLines(call, userId, id, input.ioType, *input.date, input.lines);
    if (input.bankId)
        attachBank(call, userId, id, input.bankId);

    Ledger::count(db, Ledger::Sign::Add, "e.id = ?", id);
    tx.commitThenRead();
    call.committed();
    Router::replyJsonText(response, RecordJson::entryText(db, id));
}

void editEntry(Call &call, httplib::Response &response)
{
    const QString id = call.queryId();
    const EntryInput input = readEntry(call, false);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Entry, id, userId);
    QSqlQuery stored = runSql(
        db, QStringLiteral("SELECT book_id, date, image_id, image_type FROM entries WHERE id = ?"), { id });
    stored.next();
    const QString bookId = stored.value(0).toString();
    const QString date = input.date.value_or(stored.value(1).toString());
    checkReferences(call, userId, input, bookId);

    // What the entry fed before the edit is taken away and what it feeds
    // after it added (another party, bank account or commodities).
    Ledger::count(db, Ledger::Sign::Remove, "e.id = ?", id);

    // A new photo replaces the old one; "removeImage" takes the old one away
    // without a new one; with neither the entry keeps its photo.
    QVariant imageId = stored.value(2);
    QVariant imageType = stored.value(3);
    const auto *file = call.fields().file(QStringLiteral("image"));
    if (file || call.fields().flag(QStringLiteral("removeImage"))) {
        std::optional<AttachmentStore::StoredImage> image;
        if (file)
            image = call.attachments().save(call, userId, AttachmentStore::Folder::Transaction, *file);
        if (!imageId.isNull())
            call.attachments().remove(
                call, AttachmentStore::Folder::Transaction, imageId.toString(), imageType.toString());
        imageId = nullableText(image ? std::optional(image->id) : std::nullopt);
        imageType = nullableText(image ? std::optional(image->extension) : std::nullopt);
    }
    runSql(db,
        QStringLiteral("UPDATE entries SET party_id = ?, cost = ?, io_type = ?, description = ?, date = ?, "
                       "image_id = ?, image_type = ? WHERE id = ?"),
        { input.partyId, input.cost, input.ioType, nullableText(input.description), date, imageId, imageType,
            id });
    runSql(db, QStringLiteral("DELETE FROM movements WHERE entry_id = ?"), { id });
    writeLines(call, userId, id, input.ioType, date, input.lines);
    attachBank(call, userId, id, input.bankId);

    Ledger::count(db, Ledger::Sign::Add, "e.id = ?", id);
    tx.commitThenRead();
    call.committed();
    Router::replyJsonText(response, RecordJson::entryText(db, id));
}

QJsonValue deleteEntry(Call &call)
{
    const RequestFields &fields = call.fields();
    const QString id = fields.text(QStringLiteral("id"));
    const QString bookId = fields.optionalText(QStringLiteral("book")).value_or(QStringLiteral(""));
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Entry, id, call.requireUser());
    if (!bookId.isEmpty() && Lookup::column(db, Lookup::Kind::Entry, id, "book_id").toString() != bookId)
        Lookup::notFound(Lookup::Kind::Entry);
    QJsonObject reply = RecordJson::entry(db, id);
    Ledger::count(db, Ledger::Sign::Remove, "e.id = ?", id);
    call.attachments().removeAll(
        call, AttachmentStore::Folder::Transaction, Ledger::imagesOfEntries(db, "e.id = ?", id));
    runSql(db, QStringLiteral("DELETE FROM entries WHERE id = ?"), { id });
    tx.commit();
    return reply;
}

} // namespace

namespace Handlers {

void registerEntries(Router &router)
{
    router.getRaw("book/transactions", bookEntries);
    router.postRaw("book/transaction", createEntry);
    router.patchRaw("book/transaction", editEntry);
    router.del("book/transaction", deleteEntry);
}

} // namespace Handlers
