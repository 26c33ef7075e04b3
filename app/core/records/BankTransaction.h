/*
 * Carries one movement of a bank account from a JSON value to C++ and QML as a value type. The
 * static fromJson yields an optional record, and the free functions at the end forward to it.
 * Plain fields are exposed directly as MEMBER properties, while each optional one has a READ
 * accessor that passes it through optionalVariant, so QML sees a QVariant. A new optional field
 * therefore needs a member, an accessor and a property.
 */
#pragma once

#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"
#include "core/records/OptionalVariant.h"
#include "core/records/SharedRecord.h"

#include <QDateTime>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One deposit or withdrawal of a bank account; always in Rial.
struct BankTransaction {
    // Q_GADGET leaves the access private, so the public: after the properties is what lets C++
    // code reach the fields.
    Q_GADGET
    QML_VALUE_TYPE(bankTransaction)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(qint64 cost MEMBER cost)
    Q_PROPERTY(qint64 costToman MEMBER costToman)
    Q_PROPERTY(QVariant accountPartyId READ accountPartyIdValue)
    Q_PROPERTY(QVariant accountPartyName READ accountPartyNameValue)
    Q_PROPERTY(QVariant bookName READ bookNameValue)
    Q_PROPERTY(QString bank MEMBER bank)
    Q_PROPERTY(QVariant bookTransaction READ bookTransactionValue)
    Q_PROPERTY(QVariant description READ descriptionValue)
    Q_PROPERTY(QVariant date READ dateValue)
    Q_PROPERTY(QVariant dateText READ dateTextValue)
    Q_PROPERTY(QVariant timeText READ timeTextValue)
    Q_PROPERTY(Enums::BankTransactionType ioType MEMBER ioType)
    Q_PROPERTY(QVariant type READ typeValue)
    Q_PROPERTY(QVariant imageId READ imageIdValue)
    Q_PROPERTY(QVariant imageType READ imageTypeValue)

public:
    QString id;
    qint64 cost = 0; // Rial
    // Stored beside cost, not worked out on reading: code that changes cost must set this too.
    qint64 costToman = 0;
    std::optional<QString> accountPartyId;
    std::optional<QString> accountPartyName;
    std::optional<QString> bookName;
    QString bank; // the bank account's id
    // The entry is held whole and by value, so a later change to another copy of it does not show
    // here.
    std::optional<BookTransaction> bookTransaction;
    std::optional<QString> description;
    std::optional<QDateTime> date; // none when the service's text was no date
    // Given out as stored: unlike BookTransaction, this record does not format a missing text from
    // date, and setting date leaves both texts as they were.
    std::optional<QString> dateText; // the short Jalali date
    std::optional<QString> timeText;
    // The same direction directionFromWire gives for a text other than "in".
    BankTransactionType ioType = BankTransactionType::outcome;
    std::optional<QString> type; // the transfer kind's text
    std::optional<QString> imageId;
    std::optional<QString> imageType;

    static std::optional<BankTransaction> fromJson(const QJsonValue &json);

    [[nodiscard]] QVariant accountPartyIdValue() const { return optionalVariant(accountPartyId); }
    [[nodiscard]] QVariant accountPartyNameValue() const { return optionalVariant(accountPartyName); }
    [[nodiscard]] QVariant bookNameValue() const { return optionalVariant(bookName); }
    [[nodiscard]] QVariant bookTransactionValue() const { return optionalVariant(bookTransaction); }
    [[nodiscard]] QVariant descriptionValue() const { return optionalVariant(description); }
    [[nodiscard]] QVariant dateValue() const { return optionalVariant(date); }
    [[nodiscard]] QVariant dateTextValue() const { return optionalVariant(dateText); }
    [[nodiscard]] QVariant timeTextValue() const { return optionalVariant(timeText); }
    [[nodiscard]] QVariant typeValue() const { return optionalVariant(type); }
    [[nodiscard]] QVariant imageIdValue() const { return optionalVariant(imageId); }
    [[nodiscard]] QVariant imageTypeValue() const { return optionalVariant(imageType); }
};

NILAR_SHARED_RECORD(BankTransaction);

inline std::optional<BankTransaction> bankTransactionFromJson(const QJsonValue &json)
{
    return BankTransaction::fromJson(json);
}

// One element of the bank transaction list reply.
inline std::optional<BankTransaction> toBankTransaction(const QJsonValue &json)
{
    return BankTransaction::fromJson(json);
}
