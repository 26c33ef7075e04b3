/*
 * Serves a user's banks and the transactions on them, keeping the stored sums in step. Every
 * handler works inside one SqlTransaction: it resolves the user there, checks what the call names,
 * and builds its reply from the database before committing. An exception before the commit
 * therefore rolls the whole call back. Adding or deleting a transaction also passes its figures to
 * Ledger, so a change to either side must be matched on the other.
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

// The longest texts the bank forms let through; a transaction's description
// may also be a whole bank SMS.
constexpr qsizetype nameLength = 33;
constexpr qsizetype descriptionLength = 66;
constexpr qsizetype transactionDescriptionLength = 500;
constexpr qsizetype transferKindLength = 64;

QString bankName(Call &call)
{
    return call.fields().requiredTypedText(
        QStringLiteral("name"), nameLength, QStringLiteral("نام را وارد کنید"));
}

QString bankDescription(Call &call)
{
    return call.fields()
        .optionalTypedText(QStringLiteral("description"), descriptionLength)
        .value_or(QStringLiteral(""));
}

// A create passes a null exceptId, as it has no row yet; an edit passes the bank's own id, so that
// keeping its name is no clash.
void requireUniqueName(Call &call, const QString &userId, const QString &name, const QString &exceptId)
{
    Lookup::requireUniqueName(call.db(), Lookup::Kind::Bank, userId, name, exceptId,
        QStringLiteral("بانک با این نام قبلا ثبت شده، نام دیگری انتخاب کنید"));
}

void listBanks(Call &call, httplib::Response &response)
{
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    // The text is complete before the read ends, so the whole list shows one state.
    std::string reply = RecordJson::banksOfUser(call.db(), call.requireUser());
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

QJsonValue createBank(Call &call)
{
    // The form is read before the transaction opens, so that bad input is refused without taking
    // the write lock.
    const QString name = bankName(call);
    const QString description = bankDescription(call);
    const qint64 balance = call.fields().optionalInteger(QStringLiteral("balance")).value_or(0);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    // Checked under the write lock, so no other writer can take the name between this check and
    // the insert.
    requireUniqueName(call, userId, name, QString());
    const QString id = RandomIds::newId();
    // The opening balance fills three columns, the last without its sign: -500 gives
    // opening_balance -500, balance -500 and moved 500. Without a sent balance all three are 0.
    runSql(call.db(),
        QStringLiteral("INSERT INTO banks (id, user_id, name, description, opening_balance, balance, moved) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { id, userId, name, description, balance, balance, qAbs(balance) });
    QJsonObject reply = RecordJson::bank(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue editBank(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    // Comes before the form is read, so a call naming a bank that is not the user's is refused for
    // that first.
    Lookup::requireOwned(call.db(), Lookup::Kind::Bank, id, userId);
    const QString name = bankName(call);
    const QString description = bankDescription(call);
    requireUniqueName(call, userId, name, id);
    // Only the texts change here; a balance sent with an edit is ignored.
    runSql(call.db(), QStringLiteral("UPDATE banks SET name = ?, description = ? WHERE id = ?"),
        { name, description, id });
    QJsonObject reply = RecordJson::bank(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue deleteBank(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Bank, id, call.requireUser());
    // Read before the update below, which overwrites the name the reply has to show.
    QJsonObject reply = RecordJson::bank(db, id);
    // Gone at once, its name free again; its transactions and their photos
    // go afterwards. Entries that named it stay, without a bank.
    runSql(db, QStringLiteral("UPDATE banks SET gone = 1, name = char(1) || id WHERE id = ?"), { id });
    // Queued in the transaction that marks the bank gone, so a rollback undoes both together.
    Purge::enqueue(db, Purge::Kind::Bank, id);
    // The wake-up is left until after the commit, because a purge woken earlier could not yet see
    // the queued work.
    call.afterCommit(Purge::wake);
    tx.commit();
    return reply;
}

void bankTransactions(Call &call, httplib::Response &response)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    Lookup::requireOwned(call.db(), Lookup::Kind::Bank, id, call.requireUser());
    std::string reply = RecordJson::bankTransactionsOfBank(call.db(), id);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

QJsonValue addBankTransaction(Call &call)
{
    const RequestFields &fields = call.fields();
    if (!fields.isMultipart())
        throw ApiException(400, QStringLiteral("محتوای درخواست معتبر نیست"));
    const QString bankId = fields.text(QStringLiteral("bank"));
    const QString ioType = Lookup::direction(fields.text(QStringLiteral("ioType")), QStringLiteral("ioType"));
    const qint64 cost = fields.integer(QStringLiteral("cost"));
    // The cost is stored as a positive size, and ioType alone carries the direction. Letting a
    // negative cost in would turn the sign of the balance change below.
    RequestFields::requirePositive(static_cast<double>(cost), QStringLiteral("مبلغ معتبر نیست"));
    const QString date = WireDate::normalise(fields.text(QStringLiteral("date")), QStringLiteral("date"));
    const auto description
        = fields.optionalTypedText(QStringLiteral("description"), transactionDescriptionLength, true);
    const auto type = fields.optionalTypedText(QStringLiteral("type"), transferKindLength);

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::Bank, bankId, userId);
    // A typed null, bound where the form left a value out, so the column holds NULL rather than an
    // empty text.
    const QVariant noText(QMetaType(QMetaType::QString));
    std::optional<AttachmentStore::StoredImage> image;
    // Saved only after the bank is known to be the user's, so a call refused for its bank stores
    // no photo.
    if (const auto *file = fields.file(QStringLiteral("image")))
        image = call.attachments().save(call, userId, AttachmentStore::Folder::Transaction, *file);
    const QString id = RandomIds::newId();
    runSql(db,
        QStringLiteral(
            "INSERT INTO bank_transactions (id, user_id, bank_id, cost, io_type, type, description, date, "
            "image_id, image_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { id, userId, bankId, cost, ioType, type ? QVariant(*type) : noText,
            description ? QVariant(*description) : noText, date, image ? QVariant(image->id) : noText,
            image ? QVariant(image->extension) : noText });
    // Passes the signed change and then the size: a cost of 250 going "out" gives -250 and 250,
    // going "in" 250 and 250.
    Ledger::countOwnTransactions(
        db, bankId, ioType == QLatin1String("in") ? cost : -cost, cost, Ledger::Sign::Add);
    QJsonObject reply = RecordJson::bankTransaction(db, id);
    tx.commit();
    return reply;
}

QJsonValue deleteBankTransaction(Call &call)
{
    const QString id = call.queryId();
    // The bank is optional here: when it is sent it must be the one the transaction is stored
    // under, and when it is empty or left out the check below is skipped.
    const QString bankId = call.fields().optionalText(QStringLiteral("bank")).value_or(QStringLiteral(""));
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QSqlDatabase db = call.db();
    Lookup::requireOwned(db, Lookup::Kind::BankTransaction, id, call.requireUser());
    QSqlQuery stored = runSql(db,
        QStringLiteral("SELECT bank_id, entry_id, image_id, image_type, cost, io_type FROM bank_transactions "
                       "WHERE id = ?"),
        { id });
    // The row is there, since requireOwned has just found it under the same write lock.
    stored.next();
    const QString storedBank = stored.value(0).toString();
    if (!bankId.isEmpty() && bankId != storedBank)
        Lookup::notFound(Lookup::Kind::BankTransaction);
    // The reply and the figures in "stored" are read before anything is deleted, because
    // afterwards there is no row to read them from.
    QJsonObject reply = RecordJson::bankTransaction(db, id);
    if (!stored.value(2).isNull())
        call.attachments().remove(call, AttachmentStore::Folder::Transaction, stored.value(2).toString(),
            stored.value(3).toString());
    if (!stored.value(1).isNull()) {
        // A transaction made for an entry takes its entry with it, and the
        // entry's figures (this transaction's among them) go from the sums.
        const QString entryId = stored.value(1).toString();
        // Must run before the entry is deleted: the condition picks the entry by its id, and the
        // photos below are found the same way.
        Ledger::count(db, Ledger::Sign::Remove, "e.id = ?", entryId);
        call.attachments().removeAll(
            call, AttachmentStore::Folder::Transaction, Ledger::imagesOfEntries(db, "e.id = ?", entryId));
        runSql(db, QStringLiteral("DELETE FROM entries WHERE id = ?"), { entryId });
    } else {
        const qint64 cost = stored.value(4).toLongLong();
        // Repeats the pair of figures that adding passed, now with Remove, so the two cancel out:
        // an "out" of 250 passes -250 and 250 again.
        Ledger::countOwnTransactions(db, storedBank,
            stored.value(5).toString() == QLatin1String("in") ? cost : -cost, cost, Ledger::Sign::Remove);
    }
    // Runs for both kinds of transaction, and last, once the sums and photos that depend on the
    // row are dealt with.
    runSql(db, QStringLiteral("DELETE FROM bank_transactions WHERE id = ?"), { id });
    tx.commit();
    return reply;
}

} // namespace

namespace Handlers {

// Handlers registered with getRaw write the response themselves from ready JSON text; the others
// return a JSON value for the router to send.
void registerBanks(Router &router)
{
    router.getRaw("bank", listBanks);
    router.post("bank", createBank);
    router.patch("bank", editBank);
    router.del("bank", deleteBank);
    router.getRaw("bank/transactions", bankTransactions);
    router.post("bank/transaction", addBankTransaction);
    router.del("bank/transaction", deleteBankTransaction);
}

} // namespace Handlers
