#pragma once

#include "core/format/DigitsField.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text of a number field that its screen holds itself (a price, a
// balance, a quantity): the field binds to `text` and hands each change to
// type(), which applies the field's rule (DigitsField.h). Whoever reads the
// field reads `text`, which is what it shows.
class NumberFieldText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A text set from outside (a stored price) is shown as it is given.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int maximumLength READ maximumLength WRITE setMaximumLength NOTIFY ruleChanged)
    Q_PROPERTY(bool keepsPoint READ keepsPoint WRITE setKeepsPoint NOTIFY ruleChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] int maximumLength() const { return m_rule.maximumLength; }
    void setMaximumLength(int length);
    [[nodiscard]] bool keepsPoint() const { return m_rule.keepsPoint; }
    void setKeepsPoint(bool keeps);

    // One change of the field, typed or pasted; returns where its cursor goes.
    Q_INVOKABLE int type(const QString &typed, int cursor);

Q_SIGNALS:
    void textChanged();
    void ruleChanged();

private:
    QString m_text;
    NumberFieldRule m_rule;
};
