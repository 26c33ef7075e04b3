#pragma once

#include "core/records/Enums.h"
#include "core/records/SharedRecord.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class FastJsonValue;

// One customer or supplier of a book.
struct AccountParty {
    Q_GADGET
    QML_VALUE_TYPE(accountParty)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString phoneNumber MEMBER phoneNumber)
    Q_PROPERTY(qint64 debtSum MEMBER debtSum)
    Q_PROPERTY(qint64 claimSum MEMBER claimSum)
    Q_PROPERTY(qint64 balance MEMBER balance)
    Q_PROPERTY(qint64 debtSumToman MEMBER debtSumToman)
    Q_PROPERTY(qint64 claimSumToman MEMBER claimSumToman)
    Q_PROPERTY(qint64 balanceToman MEMBER balanceToman)
    Q_PROPERTY(QDateTime updatedAt MEMBER updatedAt)
    Q_PROPERTY(Enums::AccountPartyStatus status MEMBER status)

public:
    QString name;
    QString id;
    QString phoneNumber;
    qint64 debtSum = 0; // Rial
    qint64 claimSum = 0; // Rial
    qint64 balance = 0; // the difference of the sums, never negative
    qint64 debtSumToman = 0;
    qint64 claimSumToman = 0;
    qint64 balanceToman = 0;
    QDateTime updatedAt; // local; the moment of reading when the service's text was no date
    AccountPartyStatus status = AccountPartyStatus::clear;

    static std::optional<AccountParty> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<AccountParty> fromJson(const FastJsonValue &json);

    // Brings balance, status and the Toman copies in line with the sums;
    // every change of the sums ends with it.
    void recomputeBalance();
};

NILAR_SHARED_RECORD(AccountParty);

// A list of parties as pages, controllers and the store share them.
using AccountPartyList = QList<std::shared_ptr<AccountParty>>;

inline std::optional<AccountParty> accountPartyFromJson(const QJsonValue &json)
{
    return AccountParty::fromJson(json);
}
