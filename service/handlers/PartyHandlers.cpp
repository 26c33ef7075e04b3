/*
 * Serves the calls on a book's parties and on the notes and entries kept under them. Ownership is
 * checked at the level the call names: the book when listing or creating parties, the party for
 * its entries and notes, and the note itself when deleting one. Listings run in a read transaction
 * and send ready JSON text after it ends; changes run in a write transaction and return the
 * affected record. Deleting a party only marks it and leaves the rest to Purge, whereas a note is
 * deleted outright.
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
#include "WireDate.h"
#include "handlers/Handlers.h"
#include "handlers/Lookup.h"

namespace {

// The longest texts the party and note forms let through.
constexpr qsizetype nameLength = 33;
constexpr qsizetype phoneLength = 11;
constexpr qsizetype noteLength = 88;

// Shared by create and edit, so both hold the name to the same length and refuse a blank one.
QString partyName(Call &call)
{
    return call.fields().requiredTypedText(
        QStringLiteral("name"), nameLength, QStringLiteral("نام طرف حساب را وارد کنید"));
}

// A phone number left out becomes empty text, so an edit that omits it clears the stored number.
QString partyPhone(Call &call)
{
    return call.fields()
        .optionalTypedText(QStringLiteral("phoneNumber"), phoneLength)
        .value_or(QStringLiteral(""));
}

void bookParties(Call &call, httplib::Response &response)
{
    const QString bookId = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    // The listing below selects by book alone, so ownership has to be settled here.
    Lookup::requireOwned(call.db(), Lookup::Kind::Book, bookId, call.requireUser());
    std::string reply = RecordJson::partiesOfBook(call.db(), bookId);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

QJsonValue createParty(Call &call)
{
    const QString name = partyName(call);
    const QString bookId = call.fields().text(QStringLiteral("bookId"));
    const QString phone = partyPhone(call);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    // Without this check a party could be attached to another user's book, since bookId comes
    // straight from the request.
    Lookup::requireOwned(call.db(), Lookup::Kind::Book, bookId, userId);
    const QString id = RandomIds::newId();
    runSql(call.db(),
        QStringLiteral(
            "INSERT INTO parties (id, user_id, book_id, name, phone, updated_at) VALUES (?, ?, ?, ?, ?, ?)"),
        { id, userId, bookId, name, phone, WireDate::now() });
    QJsonObject reply = RecordJson::party(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue editParty(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Lookup::requireOwned(call.db(), Lookup::Kind::Party, id, call.requireUser());
    // The fields are read after the ownership check, so an id that is not the user's gets the 404
    // even when the name is blank too.
    const QString name = partyName(call);
    const QString phone = partyPhone(call);
    // book_id is not among the columns set, so an edit cannot move a party to another book.
    runSql(call.db(), QStringLiteral("UPDATE parties SET name = ?, phone = ?, updated_at = ? WHERE id = ?"),
        { name, phone, WireDate::now(), id });
    QJsonObject reply = RecordJson::party(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue deleteParty(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Lookup::requireOwned(call.db(), Lookup::Kind::Party, id, call.requireUser());
    // Built before the figures are withdrawn and the party is marked, so the reply shows it as it
    // was.
    QJsonObject reply = RecordJson::party(call.db(), id);
    // Gone at once, with its figures; its entries and notes go afterwards.
    Ledger::withdrawParty(call.db(), id);
    // The row is kept and only marked; the purge queued next finds its work by this id.
    runSql(call.db(), QStringLiteral("UPDATE parties SET gone = 1 WHERE id = ?"), { id });
    Purge::enqueue(call.db(), Purge::Kind::Party, id);
    // The wake waits for the commit, so the purge is not roused for a deletion that is still
    // uncommitted.
    call.afterCommit(Purge::wake);
    tx.commit();
    return reply;
}

void partyEntries(Call &call, httplib::Response &response)
{
    const RequestFields &fields = call.fields();
    const QString partyId = fields.text(QStringLiteral("accountParty"));
    // The book is optional: left out or empty, the party alone decides.
    const QString bookId = fields.optionalText(QStringLiteral("book")).value_or(QStringLiteral(""));
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    Lookup::requireOwned(call.db(), Lookup::Kind::Party, partyId, call.requireUser());
    // A party that exists but sits in a different book gets the same 404 as an unknown one. The
    // column lookup relies on the ownership check just above.
    if (!bookId.isEmpty()
        && Lookup::column(call.db(), Lookup::Kind::Party, partyId, "book_id").toString() != bookId)
        Lookup::notFound(Lookup::Kind::Party);
    std::string reply = RecordJson::entriesOfParty(call.db(), partyId);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

void partyNotes(Call &call, httplib::Response &response)
{
    // Here the party comes as the query id, while partyEntries and createNote read it from the
    // accountParty field.
    const QString partyId = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    Lookup::requireOwned(call.db(), Lookup::Kind::Party, partyId, call.requireUser());
    std::string reply = RecordJson::notesOfParty(call.db(), partyId);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

QJsonValue createNote(Call &call)
{
    const RequestFields &fields = call.fields();
    const QString text = fields.requiredTypedText(
        QStringLiteral("text"), noteLength, QStringLiteral("متن یادداشت را وارد کنید"), true);
    const QString partyId = fields.text(QStringLiteral("accountParty"));
    // The date is normalised before the transaction opens, so a bad one is refused without taking
    // the write lock.
    const QString date = WireDate::normalise(fields.text(QStringLiteral("date")), QStringLiteral("date"));
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    // The note stores both user and party, so the party must be shown to belong to this user
    // before the insert.
    Lookup::requireOwned(call.db(), Lookup::Kind::Party, partyId, userId);
    const QString id = RandomIds::newId();
    runSql(call.db(),
        QStringLiteral("INSERT INTO notes (id, user_id, party_id, text, date) VALUES (?, ?, ?, ?, ?)"),
        { id, userId, partyId, text, date });
    QJsonObject reply = RecordJson::note(call.db(), id);
    tx.commit();
    return reply;
}

QJsonValue deleteNote(Call &call)
{
    const QString id = call.queryId();
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Lookup::requireOwned(call.db(), Lookup::Kind::Note, id, call.requireUser());
    // The note has to be read before the DELETE, as no row is left afterwards to build the reply
    // from.
    QJsonObject reply = RecordJson::note(call.db(), id);
    runSql(call.db(), QStringLiteral("DELETE FROM notes WHERE id = ?"), { id });
    tx.commit();
    return reply;
}

} // namespace

namespace Handlers {

// One path can serve several handlers, told apart by the HTTP method: accountParty/note lists,
// creates or deletes.
void registerParties(Router &router)
{
    router.getRaw("book/ap", bookParties);
    router.post("accountParty", createParty);
    router.patch("accountParty", editParty);
    router.del("accountParty", deleteParty);
    router.getRaw("accountParty/transactions", partyEntries);
    router.getRaw("accountParty/note", partyNotes);
    router.post("accountParty/note", createNote);
    router.del("accountParty/note", deleteNote);
}

} // namespace Handlers
