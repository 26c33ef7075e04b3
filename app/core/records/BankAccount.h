#pragma once

#include "core/records/BankTransaction.h"
#include "core/records/SharedRecord.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class FastJsonValue;

// One bank account of the user; always in Rial.
struct BankAccount {
    Q_GADGET
    QML_VALUE_TYPE(bankAccount)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(qint64 balance MEMBER balance)
    Q_PROPERTY(qint64 balanceToman MEMBER balanceToman)

public:
    QString id;
    QString name;
    QString description;
    qint64 balance = 0; // Rial
    qint64 balanceToman = 0;
    // Empty until the account's page has loaded them.
    QList<std::shared_ptr<BankTransaction>> transactions;

    static std::optional<BankAccount> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<BankAccount> fromJson(const FastJsonValue &json);
};

NILAR_SHARED_RECORD(BankAccount);

inline std::optional<BankAccount> bankAccountFromJson(const QJsonValue &json)
{
    return BankAccount::fromJson(json);
}

// One element of the bank account list reply.
inline std::optional<BankAccount> toBankAccount(const QJsonValue &json)
{
    return BankAccount::fromJson(json);
}
