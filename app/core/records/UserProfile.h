#pragma once

#include "core/records/BankAccount.h"
#include "core/records/Book.h"
#include "core/records/OptionalVariant.h"
#include "core/records/Warehouse.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class FastJsonValue;

// The signed-in user and the whole tree of their data. Children are held by
// shared pointer: copying a profile shares its books, accounts and
// warehouse, and the active book is one of the books, not a copy.
struct UserProfile {
    Q_GADGET
    QML_VALUE_TYPE(userProfile)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 smsCredit MEMBER smsCredit)
    Q_PROPERTY(QString phoneNumber MEMBER phoneNumber)
    Q_PROPERTY(QVariant cardNumber READ cardNumberValue)
    Q_PROPERTY(QVariant cardHolder READ cardHolderValue)
    Q_PROPERTY(qint64 bankBalanceTotal MEMBER bankBalanceTotal)
    Q_PROPERTY(qint64 bankBalanceTotalToman MEMBER bankBalanceTotalToman)

public:
    QString name;
    qint64 smsCredit = 0;
    QString phoneNumber;
    std::optional<QString> cardNumber;
    std::optional<QString> cardHolder;
    // One of `books`, or none; chosen by the user fetch and by login.
    std::shared_ptr<Book> activeBook;
    QList<std::shared_ptr<Book>> books;
    QList<std::shared_ptr<BankAccount>> bankAccounts;
    std::shared_ptr<Warehouse> warehouse = std::make_shared<Warehouse>();
    // Rial. Computed when read; the store then moves them with each change.
    qint64 bankBalanceTotal = 0;
    qint64 bankBalanceTotalToman = 0;

    static std::optional<UserProfile> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<UserProfile> fromJson(const FastJsonValue &json);
    // The user fetch's whole reply, tens of megabytes in a long book. It is
    // read through simdjson; a reply simdjson cannot take goes to Qt's
    // parser, so a reply is refused exactly when Qt's parser refuses it.
    static std::optional<UserProfile> fromReply(QByteArray reply);

    [[nodiscard]] QVariant cardNumberValue() const { return optionalVariant(cardNumber); }
    [[nodiscard]] QVariant cardHolderValue() const { return optionalVariant(cardHolder); }
};

inline std::optional<UserProfile> userProfileFromJson(const QJsonValue &json)
{
    return UserProfile::fromJson(json);
}
