/*
 * Creates, edits and deletes a user's books. Each handler runs in one write transaction that
 * resolves the user, makes its checks, changes the row and reads the reply before committing, so a
 * refused call changes nothing. Deleting only marks the book and corrects the sums; removing what
 * it held is queued for Purge.
 */
#include "ApiException.h"
#include "Call.h"
#include "Database.h"
#include "Ledger.h"
#include "Purge.h"
#include "RandomIds.h"
#include "RecordJson.h"
#include "Router.h"
#include "SqlTransaction.h"
#include "handlers/Handlers.h"
#include "handlers/Lookup.h"

namespace {

// The longest texts the book forms let through.
constexpr qsizetype nameLength = 33;
constexpr qsizetype descriptionLength = 77;

struct BookInput {
    QString name;
    QString description;
    QString currency;
};

// Shared by create and edit. An edit writes all three values, so a description left out becomes
// empty instead of keeping its old text.
BookInput readBook(Call &call)
{
    const RequestFields &fields = call.fields();
    BookInput input { fields.requiredTypedText(
                          QStringLiteral("name"), nameLength, QStringLiteral("نام دفتر را وارد کنید")),
        fields.optionalTypedText(QStringLiteral("description"), descriptionLength)
            .value_or(QStringLiteral("")),
        fields.text(QStringLiteral("currency")) };
    // Only these two exact spellings are accepted; any other text is refused under the field's
    // name.
    if (input.currency != QStringLiteral("ریال") && input.currency != QStringLiteral("تومان"))
        RequestFields::invalid(QStringLiteral("currency"));
    return input;
}

void requireUniqueName(Call &call, const QString &userId, const QString &name, const QString &exceptId)
{
    Lookup::requireUniqueName(call.db(), Lookup::Kind::Book, userId, name, exceptId,
        QStringLiteral("دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید"));
}

QJsonValue createBook(Call &call)
{
    const BookInput input = readBook(call);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    // The write lock is already held, so the name cannot be taken before the insert.
    requireUniqueName(call, userId, input.name, QString());
    const QString id = RandomIds::newId();
    runSql(call.db(),
        QStringLiteral("INSERT INTO books (id, user_id, name, description, currency) VALUES (?, ?, ?, ?, ?)"),
        { id, userId, input.name, input.description, input.currency });
    QJsonObject reply = RecordJson::book(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue editBook(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    Lookup::requireOwned(call.db(), Lookup::Kind::Book, id, userId);
    const BookInput input = readBook(call);
    // Passes the book's own id, so that saving it under an unchanged name is no clash.
    requireUniqueName(call, userId, input.name, id);
    runSql(call.db(), QStringLiteral("UPDATE books SET name = ?, description = ?, currency = ? WHERE id = ?"),
        { input.name, input.description, input.currency, id });
    QJsonObject reply = RecordJson::book(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue deleteBook(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    Lookup::requireOwned(call.db(), Lookup::Kind::Book, id, userId);
    // Taken first, while the row still has the name the user knows.
    QJsonObject reply = RecordJson::book(call.db(), id);
    // Gone at once, and its entries' figures leave the bank balances and
    // the stock; its parties and entries go afterwards. Its name is free
    // again at once: the name it keeps meanwhile is none a form can send.
    Ledger::withdrawBook(call.db(), id);
    // The id makes each replacement name different, so several deleted books of one user can wait
    // for the purge without their names colliding.
    runSql(call.db(), QStringLiteral("UPDATE books SET gone = 1, name = char(1) || id WHERE id = ?"), { id });
    Purge::enqueue(call.db(), Purge::Kind::Book, id);
    // Waits for the commit, before which the purge could not see the queued book.
    call.afterCommit(Purge::wake);
    tx.commit();
    return reply;
}

} // namespace

namespace Handlers {

void registerBooks(Router &router)
{
    router.post("book", createBook);
    router.patch("book", editBook);
    router.del("book", deleteBook);
}

} // namespace Handlers
