/*
 * Serves the commodity calls and the stock movements recorded against them. The writing handlers
 * follow one path: read the fields, open a write transaction, find the user, check ownership or
 * name, change the rows, then commit. Each reply is built from the stored rows inside that same
 * transaction, so it matches what the call saw or wrote. A refusal is thrown before the commit is
 * reached. Movements also pass through Ledger, which has to be told of each one added or removed.
 */
#include "ApiException.h"
#include "AttachmentStore.h"
#include "Call.h"
#include "Database.h"
#include "Ledger.h"
#include "Purge.h"
#include "RandomIds.h"
#include "RecordJson.h"
#include "Router.h"
#include "SqlTransaction.h"
#include "WireDate.h"
#include "handlers/Handlers.h"
#include "handlers/Lookup.h"

namespace {

// The longest texts the commodity and stock forms let through.
constexpr qsizetype nameLength = 36;
// Shared by a commodity's description and a movement's.
constexpr qsizetype descriptionLength = 88;

// Tests presence, not value: a price of 0 binds as 0, and only an absent one binds as NULL. The
// COALESCE in editCommodity depends on that difference.
QVariant nullable(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

// Callers unpack this by position, and all three members are QString, so reordering them would
// swap values without a compile error.
struct CommodityTexts {
    QString name;
    QString unit;
    QString description;
};

// The texts a create and an edit both send; name and unit may not be blank.
CommodityTexts readTexts(const RequestFields &fields)
{
    // A description left out becomes empty text, so an edit that omits it clears the stored one,
    // unlike an omitted sale price.
    return { fields.requiredTypedText(
                 QStringLiteral("name"), nameLength, QStringLiteral("نام کالا را وارد کنید")),
        fields.requiredTypedText(QStringLiteral("unit"), nameLength, QStringLiteral("واحد را وارد کنید")),
        fields.optionalTypedText(QStringLiteral("description"), descriptionLength, true)
            .value_or(QStringLiteral("")) };
}

// A commodity's own price: the form lets 0 through (no price worth noting),
// never one below.
std::optional<qint64> catalogPrice(const RequestFields &fields, const QString &key)
{
    const auto price = fields.optionalInteger(key);
    // Absent passes through as absent, 0 passes as 0, and -1 is refused.
    if (price && *price < 0)
        throw ApiException(400, QStringLiteral("مبلغ معتبر نیست"));
    return price;
}

// A create passes an empty exceptId because it has no row of its own yet; an edit passes its own
// id.
void requireUniqueName(Call &call, const QString &userId, const QString &name, const QString &exceptId)
{
    Lookup::requireUniqueName(call.db(), Lookup::Kind::Commodity, userId, name, exceptId,
        QStringLiteral("کالایی با این نام قبلا ثبت شده، نام دیگری انتخاب کنید"));
}

QJsonValue createCommodity(Call &call)
{
    const RequestFields &fields = call.fields();
    const auto [name, unit, description] = readTexts(fields);
    // The form may send a stock of 0 (none yet), never one below, nor a
    // speck that would show as none.
    const double opening
        = RequestFields::openingQuantity(fields.optionalNumber(QStringLiteral("amount")).value_or(0));
    const auto sellPrice = catalogPrice(fields, QStringLiteral("sellPrice"));
    const auto buyPrice = catalogPrice(fields, QStringLiteral("buyPrice"));

    // The write transaction opens before the name check, so no other write can take the name
    // between the check and the insert.
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    // Checked before the photo is saved, so a duplicate name is refused without storing an image.
    requireUniqueName(call, userId, name, QString());
    std::optional<AttachmentStore::StoredImage> image;
    if (const auto *file = fields.file(QStringLiteral("image")))
        image = call.attachments().save(call, userId, AttachmentStore::Folder::Commodity, *file);
    const QString id = RandomIds::newId();
    // Without a photo both image columns become NULL together; edit and delete look at image_id
    // alone to learn whether there is one.
    const QVariant noText(QMetaType(QMetaType::QString));
    // The opening stock fills opening_amount, amount and moved alike: a form amount of 5 stores 5
    // in all three. No movements row is written for it.
    runSql(call.db(),
        QStringLiteral(
            "INSERT INTO commodities (id, user_id, name, unit, description, opening_amount, amount, moved, "
            "buy_price, sell_price, image_id, image_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { id, userId, name, unit, description, opening, opening, opening, nullable(buyPrice),
            nullable(sellPrice), image ? QVariant(image->id) : noText,
            image ? QVariant(image->extension) : noText });
    QJsonObject reply = RecordJson::commodity(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue editCommodity(Call &call)
{
    const QString id = call.queryId();
    const RequestFields &fields = call.fields();
    const auto [name, unit, description] = readTexts(fields);
    // Only the sale price is read here; a buyPrice or amount sent with an edit has no effect.
    const auto sellPrice = catalogPrice(fields, QStringLiteral("sellPrice"));

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    const QSqlDatabase db = call.db();
    // The UPDATE statements below select by id alone, so this check is what confines them to the
    // user's own commodity.
    Lookup::requireOwned(db, Lookup::Kind::Commodity, id, userId);
    // Passing the commodity's own id lets an edit keep its name without clashing with itself.
    requireUniqueName(call, userId, name, id);
    // Stock and buy price follow the movements only; a sale price left out
    // keeps the stored one, and so does the photo when no new one came.
    runSql(db,
        QStringLiteral("UPDATE commodities SET name = ?, unit = ?, description = ?, "
                       "sell_price = COALESCE(?, sell_price) WHERE id = ?"),
        { name, unit, description, nullable(sellPrice), id });
    if (const auto *file = fields.file(QStringLiteral("image"))) {
        // The old image id and type must be read before the UPDATE below overwrites them, or the
        // old photo could no longer be found for removal.
        QSqlQuery old
            = runSql(db, QStringLiteral("SELECT image_id, image_type FROM commodities WHERE id = ?"), { id });
        // The result goes unchecked because requireOwned has already found this row in the same
        // transaction.
        old.next();
        if (!old.value(0).isNull())
            call.attachments().remove(
                call, AttachmentStore::Folder::Commodity, old.value(0).toString(), old.value(1).toString());
        const auto image = call.attachments().save(call, userId, AttachmentStore::Folder::Commodity, *file);
        runSql(db, QStringLiteral("UPDATE commodities SET image_id = ?, image_type = ? WHERE id = ?"),
            { image.id, image.extension, id });
    }
    QJsonObject reply = RecordJson::commodity(db, id);
    tx.commit();
    return reply;
}

QJsonValue deleteCommodity(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Commodity, id, call.requireUser());
    // Built before the photo columns are cleared, so the reply describes the commodity as it
    // stood.
    QJsonObject reply = RecordJson::commodity(db, id);
    // The row stays behind for the invoice lines that name it; its photo
    // goes now, its own stock movements afterwards.
    QSqlQuery old
        = runSql(db, QStringLiteral("SELECT image_id, image_type FROM commodities WHERE id = ?"), { id });
    old.next();
    if (!old.value(0).isNull())
        call.attachments().remove(
            call, AttachmentStore::Folder::Commodity, old.value(0).toString(), old.value(1).toString());
    // Both image columns are emptied with the mark, so the remaining row does not point at a
    // removed photo.
    runSql(db,
        QStringLiteral("UPDATE commodities SET deleted = 1, image_id = NULL, image_type = NULL WHERE id = ?"),
        { id });
    // The job is queued in the same transaction as the mark, while the wake waits for the commit,
    // when the mark can be seen by others.
    Purge::enqueue(db, Purge::Kind::Commodity, id);
    call.afterCommit(Purge::wake);
    tx.commit();
    return reply;
}

void commodityMovements(Call &call, httplib::Response &response)
{
    const QString id = call.queryId();
    // One read transaction covers the ownership check and the listing, so both see the same state.
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    Lookup::requireOwned(call.db(), Lookup::Kind::Commodity, id, call.requireUser());
    std::string reply = RecordJson::movementsOfCommodity(call.db(), id);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

QJsonValue addMovement(Call &call)
{
    const RequestFields &fields = call.fields();
    const double amount = RequestFields::movedQuantity(fields.number(QStringLiteral("amount")));
    const qint64 price = fields.integer(QStringLiteral("price"));
    // Stricter than catalogPrice: a commodity may carry a price of 0, but a movement's price has
    // to be positive.
    RequestFields::requirePositive(static_cast<double>(price), QStringLiteral("مبلغ معتبر نیست"));
    // Once this passes, the type is exactly "in" or "out", so the tests for "in" below can treat
    // everything else as "out".
    const QString ioType = Lookup::direction(fields.text(QStringLiteral("type")), QStringLiteral("type"));
    const QString commodityId = fields.text(QStringLiteral("commodity"));
    const auto description = fields.optionalTypedText(QStringLiteral("description"), descriptionLength, true);

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Commodity, commodityId, userId);
    const QString id = RandomIds::newId();
    // entry_id is not set here; deleteMovement accepts only rows where it is null.
    runSql(db,
        QStringLiteral(
            "INSERT INTO movements (id, user_id, commodity_id, amount, price, io_type, description, date) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { id, userId, commodityId, amount, price, ioType,
            description ? QVariant(*description) : QVariant(QMetaType(QMetaType::QString)),
            WireDate::now() });
    // Goods in set the buy price, goods out the sale price.
    runSql(db,
        ioType == QLatin1String("in") ? QStringLiteral("UPDATE commodities SET buy_price = ? WHERE id = ?")
                                      : QStringLiteral("UPDATE commodities SET sell_price = ? WHERE id = ?"),
        { price, commodityId });
    // The ledger gets the signed change and the plain quantity: 3 in gives 3 and 3, 3 out gives -3
    // and 3.
    Ledger::countOwnMovements(
        db, commodityId, ioType == QLatin1String("in") ? amount : -amount, amount, Ledger::Sign::Add);
    QJsonObject reply = RecordJson::movement(db, id);
    tx.commit();
    return reply;
}

QJsonValue deleteMovement(Call &call)
{
    const QString id = call.queryId();
    // The commodity is optional. When sent, it must match the stored one, or the movement is
    // reported as not found.
    const QString commodityId
        = call.fields().optionalText(QStringLiteral("commodity")).value_or(QStringLiteral(""));
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Movement, id, call.requireUser());
    const QString storedCommodity = Lookup::column(db, Lookup::Kind::Movement, id, "commodity_id").toString();
    if (!commodityId.isEmpty() && commodityId != storedCommodity)
        Lookup::notFound(Lookup::Kind::Movement);
    // A goods line belongs to its invoice: it changes with the invoice only.
    if (!Lookup::column(db, Lookup::Kind::Movement, id, "entry_id").isNull())
        throw ApiException(400, QStringLiteral("این ردیف بخشی از یک فاکتور است و جداگانه حذف نمی شود"));
    // Read before the DELETE, since the type and amount needed for the ledger come from this reply
    // as well.
    QJsonObject reply = RecordJson::movement(db, id);
    const bool goodsIn = reply.value(QStringLiteral("type")).toString() == QLatin1String("in");
    runSql(db, QStringLiteral("DELETE FROM movements WHERE id = ?"), { id });
    const double amount = reply.value(QStringLiteral("amount")).toDouble();
    // The arguments match those given when the movement was added; Sign::Remove alone marks the
    // reversal. Removing 3 out again passes -3 and 3, so the sign must not be flipped here too.
    Ledger::countOwnMovements(db, storedCommodity, goodsIn ? amount : -amount, amount, Ledger::Sign::Remove);
    tx.commit();
    return reply;
}

} // namespace

namespace Handlers {

// Handlers registered with getRaw write the response themselves; the others return a JSON value to
// the router.
void registerGoods(Router &router)
{
    router.post("commodity", createCommodity);
    router.patch("commodity", editCommodity);
    router.del("commodity", deleteCommodity);
    router.getRaw("warehouse/io", commodityMovements);
    router.post("warehouse/io", addMovement);
    router.del("warehouse/io", deleteMovement);
}

} // namespace Handlers
