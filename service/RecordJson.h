#pragma once

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <string>

// The records as the app reads them, built from the stored rows. Each takes
// an id that the caller has already checked belongs to the signed-in user.
//
// Every record and list is written straight from the rows into JSON text,
// each table read once through the connection's kept statements: a profile
// of a hundred thousand entries is one pass over its rows, with no tree of
// JSON values in between. The single records that write calls reply with
// are given as objects.
//
// List order: the lists the app reverses on arrival (parties of a book,
// entries, notes, movements, bank transactions) come oldest first; the
// lists it keeps as they come (books, bank accounts, commodities, and the
// lists inside the user record) come newest first, as the app holds them.
namespace RecordJson {

// The user with every book (its parties and entries), bank account and
// commodity; with `token` set, the sign-in reply.
std::string userText(const QSqlDatabase &db, const QString &userId, const QString &token = {});
QJsonObject signIn(const QSqlDatabase &db, const QString &userId, const QString &token);
// The reply of a profile change: the user's own fields without lists.
QJsonObject userProfile(const QSqlDatabase &db, const QString &userId);

QJsonObject book(const QSqlDatabase &db, const QString &bookId);

QJsonObject party(const QSqlDatabase &db, const QString &partyId);
std::string partiesOfBook(const QSqlDatabase &db, const QString &bookId);

QJsonObject entry(const QSqlDatabase &db, const QString &entryId);
// The same as JSON text, for a reply sent as it is: an invoice of thousands
// of goods lines is not parsed and written again.
std::string entryText(const QSqlDatabase &db, const QString &entryId);
std::string entriesOfBook(const QSqlDatabase &db, const QString &bookId);
std::string entriesOfParty(const QSqlDatabase &db, const QString &partyId);

QJsonObject note(const QSqlDatabase &db, const QString &noteId);
std::string notesOfParty(const QSqlDatabase &db, const QString &partyId);

QJsonObject commodity(const QSqlDatabase &db, const QString &commodityId);
QJsonObject movement(const QSqlDatabase &db, const QString &movementId);
std::string movementsOfCommodity(const QSqlDatabase &db, const QString &commodityId);

QJsonObject bank(const QSqlDatabase &db, const QString &bankId);
std::string banksOfUser(const QSqlDatabase &db, const QString &userId);
QJsonObject bankTransaction(const QSqlDatabase &db, const QString &transactionId);
std::string bankTransactionsOfBank(const QSqlDatabase &db, const QString &bankId);

} // namespace RecordJson
