#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Enums.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the amount field shows after one change, and where its cursor goes.
struct AmountFieldEdit {
    Q_GADGET
    QML_VALUE_TYPE(amountFieldEdit)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int cursor MEMBER cursor)

public:
    QString text;
    int cursor = 0;
    friend bool operator==(const AmountFieldEdit &, const AmountFieldEdit &) = default;
};

// The amount field of an entry form takes digits of any script and nothing
// else: each change is rewritten to Persian digits grouped by thousands with
// ",". Separators typed or pasted ("," "." and the like) are dropped before
// grouping, so what the field shows is always grouped. The cursor keeps the
// digits before it.
AmountFieldEdit rewriteAmountField(const QString &typed, int cursor);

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

    Q_INVOKABLE static AmountFieldEdit rewrite(const QString &typed, int cursor);
    Q_INVOKABLE static QString startText(const QVariant &prefilledRial, Enums::BookCurrency currency);
    Q_INVOKABLE static bool startsInRial(const QVariant &prefilledRial, Enums::BookCurrency currency);
    // The line under the field: the party's balance before this entry.
    Q_INVOKABLE static QString balanceLine(
        const AccountParty &party, Enums::BookCurrency currency, const QString &currencyText);
    // Its colour, by the party's status.
    Q_INVOKABLE static QColor balanceColor(const AccountParty &party);
};
