#pragma once

#include "banking/sms/BankSms.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A list of bank messages as the page shows them: the shown list, or the
// senders sheet's rows.
class BankSmsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The bank SMS controller holds its lists")

public:
    enum Role {
        SmsRole = Qt::UserRole + 1,
        SmsIdRole,
        SenderRole,
        BankNameRole,
        BodyRole,
        DepositRole,
        AmountTextRole,
        LogoSourceRole,
        RegisteredRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The same messages in the same order change row by row; any other list
    // replaces the rows.
    void show(const QList<BankSms> &messages);
    [[nodiscard]] const QList<BankSms> &messages() const { return m_messages; }

    // The amount as a card shows it: Persian digits grouped by thousands, then
    // the currency.
    [[nodiscard]] static QString amountText(const BankSms &sms);

private:
    QList<BankSms> m_messages;
};
