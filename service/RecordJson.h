#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

// The records as the app reads them, built from the stored rows. Each takes
// an id that the caller has already checked belongs to the signed-in user.
//
// List order: the lists the app reverses on arrival (parties of a book,
// entries, notes, movements, bank transactions) come oldest first; the
// lists it keeps as they come (books, bank accounts, commodities, and the
// lists inside the user record) come newest first, as the app holds them.
namespace RecordJson {

QJsonObject user(const QSqlDatabase &db, const QString &userId);
// The reply of a profile change: the user's own fields without lists.
QJsonObject userProfile(const QSqlDatabase &db, const QString &userId);
// The sign-in reply: the user plus its new token.
QJsonObject signIn(const QSqlDatabase &db, const QString &userId, const QString &token);

QJsonObject book(const QSqlDatabase &db, const QString &bookId, bool withLists = false);

QJsonObject party(const QSqlDatabase &db, const QString &partyId);
QJsonArray partiesOfBook(const QSqlDatabase &db, const QString &bookId, bool newestFirst);

QJsonObject entry(const QSqlDatabase &db, const QString &entryId);
QJsonArray entriesOfBook(const QSqlDatabase &db, const QString &bookId, bool newestFirst);
QJsonArray entriesOfParty(const QSqlDatabase &db, const QString &partyId);

QJsonObject note(const QSqlDatabase &db, const QString &noteId);
QJsonArray notesOfParty(const QSqlDatabase &db, const QString &partyId);

QJsonObject commodity(const QSqlDatabase &db, const QString &commodityId);
QJsonObject movement(const QSqlDatabase &db, const QString &movementId);
QJsonArray movementsOfCommodity(const QSqlDatabase &db, const QString &commodityId);

QJsonObject bank(const QSqlDatabase &db, const QString &bankId);
QJsonArray banksOfUser(const QSqlDatabase &db, const QString &userId);
QJsonObject bankTransaction(const QSqlDatabase &db, const QString &transactionId);
QJsonArray bankTransactionsOfBank(const QSqlDatabase &db, const QString &bankId);

} // namespace RecordJson
