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

// The fields of whole amounts (an entry's amount, an invoice line's price)
// take digits of any script and nothing else: each change is rewritten to
// Persian digits grouped by thousands with ",". Separators, signs and
// letters typed or pasted are dropped before grouping, so what the field
// shows is always grouped. The cursor keeps the digits before it.
DigitsFieldEdit rewriteDigitsField(const QString &typed, int cursor);

// One change typed into an amount field whose text a form holds in `held`:
// rewrites it there, moves `cursor` along, and tells whether the form must
// announce its text. It must also when the amount stays as it was (a
// separator typed or deleted): the field still shows what was typed, and
// follows the held text back.
bool typeIntoDigitsField(QString &held, const QString &typed, int &cursor);
