/*
 * Exposes a list of bank messages to QML, one row per message, with each role read from the
 * message when a view asks. Rows change only through show(), which compares the incoming list with
 * the held one and signals either a full reset or changes to single rows.
 */
#include "banking/sms/BankSmsListModel.h"

#include "core/format/PersianFormat.h"
#include "core/format/WholeNumber.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int BankSmsListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant BankSmsListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BankSms &sms = m_messages.at(index.row());
    switch (role) {
    case SmsRole:
        return QVariant::fromValue(sms);
    case SmsIdRole:
        return sms.smsId;
    case SenderRole:
        return sms.sender;
    case BankNameRole:
        return sms.bankName;
    case BodyRole:
        return sms.body;
    case DepositRole:
        return sms.direction == BankSmsIOType::income;
    case AmountTextRole:
        return amountText(sms);
    case LogoSourceRole:
        return sms.logoSource();
    case RegisteredRole:
        return sms.registered;
    case SelectedRole:
        return sms.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> BankSmsListModel::roleNames() const
{
    // QML reaches a role by its name here, so a new role needs both an entry here and a case in
    // data().
    return {
        { SmsRole, "sms" },
        { SmsIdRole, "smsId" },
        { SenderRole, "sender" },
        { BankNameRole, "bankName" },
        { BodyRole, "body" },
        { DepositRole, "deposit" },
        { AmountTextRole, "amountText" },
        { LogoSourceRole, "logoSource" },
        { RegisteredRole, "registered" },
        { SelectedRole, "selected" },
    };
}

void BankSmsListModel::show(const QList<BankSms> &messages)
{
    // Two empty lists count as the same rows, so showing nothing twice signals nothing.
    const bool sameRows = messages.size() == m_messages.size()
        && std::ranges::equal(messages, m_messages, BankSmsIdentity {});
    if (!sameRows) {
        beginResetModel();
        m_messages = messages;
        endResetModel();
        return;
    }
    for (int row = 0; row < messages.size(); ++row) {
        if (messages.at(row) == m_messages.at(row))
            continue;
        // The row is stored before the signal, because views answer dataChanged by calling data()
        // again.
        m_messages[row] = messages.at(row);
        Q_EMIT dataChanged(index(row), index(row));
    }
}

QString BankSmsListModel::amountText(const BankSms &sms)
{
    // An amount that does not parse is shown as zero.
    return formatAmount(parseWholeNumber(sms.amount).value_or(0)) + u" ریال"_s;
}
