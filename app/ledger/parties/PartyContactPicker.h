#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The contact button of the new-party sheet: asks the platform's contact
// picker for a contact and says what the two fields become. A host without
// a picker says so, since the button would otherwise do nothing at all; an
// error of the picker changes nothing.
class PartyContactPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void pick();

    static inline const QString unavailableText
        = QStringLiteral("انتخاب مخاطب در این دستگاه امکان\u200Cپذیر نیست");

    // A contact's phone number as the phone field shows it: local form
    // ("+98" becomes "0"), without dashes, parentheses and spaces, in
    // Persian digits.
    static QString phoneFieldText(const QString &phone);

Q_SIGNALS:
    // The name field's new text ("" when nothing was chosen); the phone
    // field takes `phone` only when `replacePhone` (a cancelled pick empties
    // it, a contact without a number leaves it).
    void chosen(const QString &name, const QString &phone, bool replacePhone);
    // A message for the user: the host has no contact picker.
    void infoMessage(const QString &message);
};
