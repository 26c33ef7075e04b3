#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Enums.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How the field starts from a prefilled whole Rial amount: empty for none or
// a value not above 0. In a Toman book the amount is shown in Toman, unless
// it is not a whole number of Toman: then it is shown in Rial, exactly, and
// sent as Rial, so that no Rial of a bank message is lost.
struct AmountFieldStart {
    QString text;
    bool inRial = false;
};
AmountFieldStart amountFieldStart(const QVariant &prefilledRial, BookCurrency currency);

// The same for QML.
class AmountField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The line under the field: the party's balance before this entry.
    Q_INVOKABLE static QString balanceLine(
        const AccountParty &party, Enums::BookCurrency currency, const QString &currencyText);
    // Its colour, by the party's status.
    Q_INVOKABLE static QColor balanceColor(const AccountParty &party);
};
