#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/WarehouseIO.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The words an entry's row and detail sheet show, read against the
// signed-in user's active book, bank accounts and warehouse. A record that
// is gone from the user (a party, a bank account, a commodity) never stops
// an entry from showing: its row shows what the entry has.
class EntryRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "پول دادید", "کالا فروختید", "پول گرفتید" or "کالا خریدید".
    Q_INVOKABLE static QString kindTitle(const BookTransaction &entry);
    // "(برداشت از <account>)" / "(واریز به <account>)" when the entry names
    // one of the user's accounts, else empty.
    Q_INVOKABLE static QString bankSuffix(const BookTransaction &entry);
    // The active book's party of the entry; a party gone from the book is
    // one with the entry's party id and no name.
    Q_INVOKABLE static AccountParty partyOf(const BookTransaction &entry);

    // The detail sheet's words.
    // The cost in the active book's currency, two blanks and its word.
    Q_INVOKABLE static QString amountText(const BookTransaction &entry);
    Q_INVOKABLE static QString detailTitle(const BookTransaction &entry);
    Q_INVOKABLE static QString detailSentence(const BookTransaction &entry, const QString &partyName);
    Q_INVOKABLE static QString deleteQuestion(const BookTransaction &entry);
    // Empty when the entry names no bank account.
    Q_INVOKABLE static QString bankLine(const BookTransaction &entry);
    Q_INVOKABLE static QString transferKindLine(const BookTransaction &entry);
    // The route of the screen that edits the entry: an invoice (flagged as
    // one, or holding lines) is changed line by line on its own page.
    Q_INVOKABLE static QString editRoute(const BookTransaction &entry);
    // One map per commodity line: `name` ("کالا حذف شده" for a commodity
    // gone from the warehouse), `quantity` (grouped, Persian digits, with its
    // unit) and `total` (the unit price in the book's currency times the
    // quantity, its decimals kept, with the currency word).
    Q_INVOKABLE static QVariantList lineRows(const BookTransaction &entry);
};
