#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"
#include "core/records/SharedRecord.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class FastJsonValue;

// One ledger book. Its parties and entries are shared so that the active
// book's lists on every page are the store's own objects.
struct Book {
    Q_GADGET
    QML_VALUE_TYPE(book)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString currency MEMBER currency)
    Q_PROPERTY(Enums::BookCurrency bookCurrency MEMBER bookCurrency)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(qint64 debtSum MEMBER debtSum)
    Q_PROPERTY(qint64 claimSum MEMBER claimSum)
    Q_PROPERTY(qint64 balance MEMBER balance)
    Q_PROPERTY(Enums::BookStatus status MEMBER status)

public:
    QString name;
    QString id;
    QString currency; // exactly as the service sent it, shown beside amounts
    BookCurrency bookCurrency = BookCurrency::rial;
    QString description;
    qint64 debtSum = 0; // Rial
    qint64 claimSum = 0; // Rial
    qint64 balance = 0; // the difference of the sums, never negative
    BookStatus status = BookStatus::clear;
    QList<std::shared_ptr<AccountParty>> parties;
    QList<std::shared_ptr<BookTransaction>> transactions;
    // How many entries at the front of `transactions` an edit put there,
    // whatever their dates; the entries after them are in date order, newest
    // first. Possibly more than there are, never fewer.
    qsizetype editedAhead = 0;

    static std::optional<Book> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<Book> fromJson(const FastJsonValue &json);

    // Brings balance and status in line with the sums.
    void recomputeBalance();
};

NILAR_SHARED_RECORD(Book);

inline std::optional<Book> bookFromJson(const QJsonValue &json)
{
    return Book::fromJson(json);
}
