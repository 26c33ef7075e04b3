#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a digits-only field shows after one change, and where its cursor goes.
struct DigitsFieldEdit {
    Q_GADGET
    QML_VALUE_TYPE(digitsFieldEdit)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int cursor MEMBER cursor)

public:
    QString text;
    int cursor = 0;
    friend bool operator==(const DigitsFieldEdit &, const DigitsFieldEdit &) = default;
};

// The fields of whole amounts (an entry's amount, a price, a balance) take
// digits of any script: each change is rewritten to Persian digits grouped
// by thousands with ",". Separators, signs and letters typed or pasted are
// dropped before grouping, so what the field shows is always grouped. A
// decimal point (".", or the Persian "٫") stays as ".": dropping it would
// join the digits around it into another number than the one typed, while
// kept it makes the amount read as invalid. The cursor keeps the digits
// and points before it.
DigitsFieldEdit rewriteDigitsField(const QString &typed, int cursor);

// One change typed into an amount field whose text a form holds in `held`:
// rewrites it there, moves `cursor` along, and tells whether the form must
// announce its text. It must also when the amount stays as it was (a
// separator typed or deleted): the field still shows what was typed, and
// follows the held text back.
bool typeIntoDigitsField(QString &held, const QString &typed, int &cursor);
