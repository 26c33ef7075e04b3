#include "RecordJson.h"

#include "ApiException.h"
#include "Database.h"

#include <QVariant>

namespace RecordJson {

namespace {

// A column as JSON: SQL NULL as null, integers exactly, reals as numbers.
QJsonValue json(const QVariant &value)
{
    if (value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
        return QJsonValue(value.toDouble());
    default:
        return QJsonValue(value.toString());
    }
}

QSqlQuery row(const QSqlDatabase &db, const QString &sql, const QString &id)
{
    QSqlQuery query = runSql(db, sql, { id });
    if (!query.next())
        throw ApiException(404, QStringLiteral("رکورد پیدا نشد"));
    return query;
}

// Ids from a query, each turned into its record.
template <typename Build>
QJsonArray listOf(const QSqlDatabase &db, const QString &sql, const QString &id, Build build)
{
    QStringList ids;
    QSqlQuery query = runSql(db, sql, { id });
    while (query.next())
        ids.append(query.value(0).toString());
    QJsonArray out;
    for (const QString &each : ids)
        out.append(build(db, each));
    return out;
}

QJsonArray linesOfEntry(const QSqlDatabase &db, const QString &entryId)
{
    return listOf(
        db, QStringLiteral("SELECT id FROM movements WHERE entry_id = ? ORDER BY rowid"), entryId, movement);
}

QJsonArray commoditiesOfUser(const QSqlDatabase &db, const QString &userId)
{
    return listOf(db,
        QStringLiteral("SELECT id FROM commodities WHERE user_id = ? AND deleted = 0 ORDER BY rowid DESC"),
        userId, commodity);
}

QJsonArray booksOfUser(const QSqlDatabase &db, const QString &userId)
{
    return listOf(db, QStringLiteral("SELECT id FROM books WHERE user_id = ? ORDER BY rowid DESC"), userId,
        [](const QSqlDatabase &d, const QString &id) { return book(d, id, true); });
}

} // namespace

QJsonObject userProfile(const QSqlDatabase &db, const QString &userId)
{
    QSqlQuery q = row(db,
        QStringLiteral("SELECT id, name, phone, sms_credit, card_number, card_holder FROM users "
                       "WHERE id = ?"),
        userId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("name"), q.value(1).toString() },
        { QStringLiteral("phoneNumber"), q.value(2).toString() },
        { QStringLiteral("smsCredit"), json(q.value(3)) },
        { QStringLiteral("cardNumber"), json(q.value(4)) },
        { QStringLiteral("cardHolder"), json(q.value(5)) },
    };
}

QJsonObject user(const QSqlDatabase &db, const QString &userId)
{
    QJsonObject out = userProfile(db, userId);
    const QString warehouseId
        = sqlScalar(db, QStringLiteral("SELECT warehouse_id FROM users WHERE id = ?"), { userId }).toString();
    out.insert(QStringLiteral("bookList"), booksOfUser(db, userId));
    out.insert(QStringLiteral("bankList"), banksOfUser(db, userId));
    out.insert(QStringLiteral("wareHouse"),
        QJsonObject { { QStringLiteral("id"), warehouseId },
            { QStringLiteral("commodities"), commoditiesOfUser(db, userId) } });
    return out;
}

QJsonObject signIn(const QSqlDatabase &db, const QString &userId, const QString &token)
{
    QJsonObject out = user(db, userId);
    out.insert(QStringLiteral("token"), token);
    return out;
}

QJsonObject book(const QSqlDatabase &db, const QString &bookId, bool withLists)
{
    QSqlQuery q = row(db,
        QStringLiteral("SELECT id, name, description, currency, debt_sum, claim_sum FROM books "
                       "WHERE id = ?"),
        bookId);
    QJsonObject out {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("name"), q.value(1).toString() },
        { QStringLiteral("description"), q.value(2).toString() },
        { QStringLiteral("currency"), q.value(3).toString() },
        { QStringLiteral("debtSum"), json(q.value(4)) },
        { QStringLiteral("claimSum"), json(q.value(5)) },
    };
    if (withLists) {
        out.insert(QStringLiteral("accountPartyList"), partiesOfBook(db, bookId, true));
        out.insert(QStringLiteral("bookTransactions"), entriesOfBook(db, bookId, true));
    }
    return out;
}

QJsonObject party(const QSqlDatabase &db, const QString &partyId)
{
    QSqlQuery q = row(db,
        QStringLiteral("SELECT id, name, phone, debt_sum, claim_sum, updated_at, book_id FROM parties "
                       "WHERE id = ?"),
        partyId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("name"), q.value(1).toString() },
        { QStringLiteral("phoneNumber"), q.value(2).toString() },
        { QStringLiteral("debtSum"), json(q.value(3)) },
        { QStringLiteral("claimSum"), json(q.value(4)) },
        { QStringLiteral("updatedAt"), q.value(5).toString() },
        { QStringLiteral("book"), q.value(6).toString() },
    };
}

QJsonArray partiesOfBook(const QSqlDatabase &db, const QString &bookId, bool newestFirst)
{
    return listOf(db,
        newestFirst ? QStringLiteral("SELECT id FROM parties WHERE book_id = ? ORDER BY rowid DESC")
                    : QStringLiteral("SELECT id FROM parties WHERE book_id = ? ORDER BY rowid"),
        bookId, party);
}

QJsonObject entry(const QSqlDatabase &db, const QString &entryId)
{
    QSqlQuery q = row(db, QStringLiteral(R"(SELECT e.id, e.cost, e.party_id, e.book_id, e.io_type, e.type,
        e.description, e.date, e.image_id, e.image_type, t.bank_id, t.id
        FROM entries e LEFT JOIN bank_transactions t ON t.entry_id = e.id WHERE e.id = ?)"),
        entryId);
    const QJsonArray lines = linesOfEntry(db, entryId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("cost"), json(q.value(1)) },
        { QStringLiteral("accountParty"), q.value(2).toString() },
        { QStringLiteral("book"), q.value(3).toString() },
        { QStringLiteral("ioType"), q.value(4).toString() },
        { QStringLiteral("type"), json(q.value(5)) },
        { QStringLiteral("description"), json(q.value(6)) },
        { QStringLiteral("date"), q.value(7).toString() },
        { QStringLiteral("imageId"), json(q.value(8)) },
        { QStringLiteral("imageType"), json(q.value(9)) },
        { QStringLiteral("bank"), json(q.value(10)) },
        { QStringLiteral("bankTransaction"), json(q.value(11)) },
        { QStringLiteral("commodities"), lines },
        { QStringLiteral("haveCommodity"), !lines.isEmpty() },
    };
}

QJsonArray entriesOfBook(const QSqlDatabase &db, const QString &bookId, bool newestFirst)
{
    return listOf(db,
        newestFirst
            ? QStringLiteral("SELECT id FROM entries WHERE book_id = ? ORDER BY date DESC, rowid DESC")
            : QStringLiteral("SELECT id FROM entries WHERE book_id = ? ORDER BY date, rowid"),
        bookId, entry);
}

QJsonArray entriesOfParty(const QSqlDatabase &db, const QString &partyId)
{
    return listOf(
        db, QStringLiteral("SELECT id FROM entries WHERE party_id = ? ORDER BY date, rowid"), partyId, entry);
}

QJsonObject note(const QSqlDatabase &db, const QString &noteId)
{
    QSqlQuery q = row(db, QStringLiteral("SELECT id, text, date, party_id FROM notes WHERE id = ?"), noteId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("text"), q.value(1).toString() },
        { QStringLiteral("date"), q.value(2).toString() },
        { QStringLiteral("accountParty"), q.value(3).toString() },
    };
}

QJsonArray notesOfParty(const QSqlDatabase &db, const QString &partyId)
{
    return listOf(
        db, QStringLiteral("SELECT id FROM notes WHERE party_id = ? ORDER BY rowid"), partyId, note);
}

QJsonObject commodity(const QSqlDatabase &db, const QString &commodityId)
{
    QSqlQuery q = row(db, QStringLiteral(R"(SELECT id, name, unit, description, amount, buy_price, sell_price,
        image_id, image_type FROM commodities WHERE id = ?)"),
        commodityId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("name"), q.value(1).toString() },
        { QStringLiteral("unit"), q.value(2).toString() },
        { QStringLiteral("description"), q.value(3).toString() },
        { QStringLiteral("amount"), q.value(4).toDouble() },
        { QStringLiteral("buyPrice"), json(q.value(5)) },
        { QStringLiteral("sellPrice"), json(q.value(6)) },
        { QStringLiteral("imageId"), json(q.value(7)) },
        { QStringLiteral("imageType"), json(q.value(8)) },
    };
}

QJsonObject movement(const QSqlDatabase &db, const QString &movementId)
{
    QSqlQuery q = row(db, QStringLiteral(R"(SELECT m.id, m.commodity_id, m.amount, m.price, m.io_type,
        COALESCE(m.description, e.description), m.date, c.unit, p.name, b.name, e.image_id, e.image_type
        FROM movements m JOIN commodities c ON c.id = m.commodity_id
        LEFT JOIN entries e ON e.id = m.entry_id
        LEFT JOIN parties p ON p.id = e.party_id
        LEFT JOIN books b ON b.id = e.book_id
        WHERE m.id = ?)"),
        movementId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("commodity"), q.value(1).toString() },
        { QStringLiteral("amount"), q.value(2).toDouble() },
        { QStringLiteral("price"), json(q.value(3)) },
        { QStringLiteral("type"), q.value(4).toString() },
        { QStringLiteral("description"), json(q.value(5)) },
        { QStringLiteral("date"), q.value(6).toString() },
        { QStringLiteral("unit"), json(q.value(7)) },
        { QStringLiteral("accountPartyName"), json(q.value(8)) },
        { QStringLiteral("bookName"), json(q.value(9)) },
        { QStringLiteral("imageId"), json(q.value(10)) },
        { QStringLiteral("imageType"), json(q.value(11)) },
    };
}

QJsonArray movementsOfCommodity(const QSqlDatabase &db, const QString &commodityId)
{
    return listOf(db, QStringLiteral("SELECT id FROM movements WHERE commodity_id = ? ORDER BY date, rowid"),
        commodityId, movement);
}

QJsonObject bank(const QSqlDatabase &db, const QString &bankId)
{
    QSqlQuery q
        = row(db, QStringLiteral("SELECT id, name, description, balance FROM banks WHERE id = ?"), bankId);
    return {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("name"), q.value(1).toString() },
        { QStringLiteral("description"), q.value(2).toString() },
        { QStringLiteral("balance"), json(q.value(3)) },
    };
}

QJsonArray banksOfUser(const QSqlDatabase &db, const QString &userId)
{
    return listOf(
        db, QStringLiteral("SELECT id FROM banks WHERE user_id = ? ORDER BY rowid DESC"), userId, bank);
}

QJsonObject bankTransaction(const QSqlDatabase &db, const QString &transactionId)
{
    QSqlQuery q = row(db, QStringLiteral(R"(SELECT t.id, t.cost, t.bank_id, t.io_type, t.type, t.description,
        t.date, t.image_id, t.image_type, t.entry_id, p.id, p.name, b.id, b.name
        FROM bank_transactions t
        LEFT JOIN entries e ON e.id = t.entry_id
        LEFT JOIN parties p ON p.id = e.party_id
        LEFT JOIN books b ON b.id = e.book_id
        WHERE t.id = ?)"),
        transactionId);
    QJsonObject out {
        { QStringLiteral("id"), q.value(0).toString() },
        { QStringLiteral("cost"), json(q.value(1)) },
        { QStringLiteral("bank"), q.value(2).toString() },
        { QStringLiteral("ioType"), q.value(3).toString() },
        { QStringLiteral("type"), json(q.value(4)) },
        { QStringLiteral("description"), json(q.value(5)) },
        { QStringLiteral("date"), q.value(6).toString() },
        { QStringLiteral("imageId"), json(q.value(7)) },
        { QStringLiteral("imageType"), json(q.value(8)) },
    };
    if (!q.value(9).isNull()) {
        const QString entryId = q.value(9).toString();
        out.insert(QStringLiteral("accountParty"),
            QJsonObject { { QStringLiteral("id"), q.value(10).toString() },
                { QStringLiteral("name"), q.value(11).toString() },
                { QStringLiteral("book"),
                    QJsonObject { { QStringLiteral("id"), q.value(12).toString() },
                        { QStringLiteral("name"), q.value(13).toString() } } } });
        out.insert(QStringLiteral("bookTransaction"), entry(db, entryId));
    }
    return out;
}

QJsonArray bankTransactionsOfBank(const QSqlDatabase &db, const QString &bankId)
{
    return listOf(db,
        QStringLiteral("SELECT id FROM bank_transactions WHERE bank_id = ? ORDER BY date, rowid"), bankId,
        bankTransaction);
}

} // namespace RecordJson
