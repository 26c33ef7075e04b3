#include "banking/sms/BankSmsParser.h"

#include "banking/sms/BankSmsPatterns.h"
#include "core/format/WholeNumber.h"

#include <QtConcurrent>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QString trimmedWhiteSpace(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBankSmsWhiteSpace(text.at(begin)))
        ++begin;
    while (end > begin && isBankSmsWhiteSpace(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<BankSms> parseOne(const InboxSms &message)
{
    if (!message.body || !message.body->contains(u"مبلغ"_s))
        return std::nullopt;
    const QString &body = *message.body;
    const bool deposit = body.contains(u"واریز"_s);
    if (!deposit && !body.contains(u"برداشت"_s))
        return std::nullopt;
    // The pattern takes ASCII digits only: an amount written in Persian or
    // Arabic-Indic digits does not make the message a notice.
    const QRegularExpressionMatch match = bankSmsAmountPattern().match(body);
    if (!match.hasMatch())
        return std::nullopt;
    QString amount = match.captured(1);
    amount.remove(u',');
    // An amount that is no number we can hold (only commas, or past the
    // 64-bit range) could become no entry and would sort among the zeros:
    // the message is dropped like any other that fails.
    if (!parseWholeNumber(amount))
        return std::nullopt;

    BankSms sms;
    sms.bankName = extractBankName(body);
    sms.sender = message.address.value_or(QString());
    sms.smsId = message.id.value_or(0);
    sms.hasSmsId = message.id.has_value();
    sms.body = body;
    sms.amount = std::move(amount);
    // A body with both words is a deposit.
    sms.direction = deposit ? BankSmsIOType::income : BankSmsIOType::outcome;
    return sms;
}

} // namespace

InboxSms InboxSms::fromMap(const QVariantMap &map)
{
    InboxSms message;
    const QVariant id = map.value(u"_id"_s);
    switch (id.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        message.id = id.toLongLong();
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (id.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            message.id = qint64(id.toULongLong());
        break;
    default:
        break;
    }
    const auto text = [&map](const QString &key) -> std::optional<QString> {
        const QVariant value = map.value(key);
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    };
    message.address = text(u"address"_s);
    message.body = text(u"body"_s);
    return message;
}

QString extractBankName(const QString &text)
{
    for (const QRegularExpression *pattern : { &bankNamePattern(), &creditInstitutionNamePattern() }) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch())
            return trimmedWhiteSpace(match.captured(1));
    }
    return {};
}

QList<BankSms> parseBankSms(const QList<InboxSms> &messages)
{
    QList<BankSms> notices;
    for (const InboxSms &message : messages) {
        if (auto sms = parseOne(message))
            notices.append(std::move(*sms));
    }
    return notices;
}

QFuture<QList<BankSms>> parseBankSmsInBackground(QList<InboxSms> messages)
{
    return QtConcurrent::run([messages = std::move(messages)] { return parseBankSms(messages); });
}
