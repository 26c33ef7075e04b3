/*
 * Compares, marks, finds and thins out bank messages; the functions work on copies or read only,
 * so a caller's list stays as it was.
 */
#include "banking/sms/BankSms.h"

#include "banking/sms/BankLogos.h"

#include <QHash>
#include <QSet>

QString BankSms::logoSource() const
{
    return bankLogoSource(bankName);
}

BankSms markSmsRegistered(BankSms sms)
{
    sms.registered = true;
    return sms;
}

bool BankSmsIdentity::operator()(const BankSms &a, const BankSms &b) const
{
    if (a.hasSmsId || b.hasSmsId)
        return a.hasSmsId && b.hasSmsId && a.smsId == b.smsId;
    return a.sender == b.sender && a.body == b.body;
}

std::size_t BankSmsIdentity::operator()(const BankSms &sms) const
{
    // Hashes the same fields the equality compares, because messages that are equal must hash
    // alike; `registered` stays out of both, so marking keeps the identity.
    if (sms.hasSmsId)
        return qHash(sms.smsId);
    return qHashMulti(0, sms.sender, sms.body);
}

qsizetype indexOfSmsId(const QList<BankSms> &messages, qint64 id)
{
    const auto found = std::ranges::find_if(messages, [id](const BankSms &sms) { return sms.hasId(id); });
    return found == messages.cend() ? -1 : found - messages.cbegin();
}

bool sameSender(const BankSms &a, const BankSms &b)
{
    return a.sender == b.sender;
}

QList<BankSms> oneMessagePerSender(const QList<BankSms> &messages)
{
    QList<BankSms> firsts;
    QSet<QString> seen;
    // Senders A, B, A give the first A and then B.
    for (const BankSms &sms : messages) {
        if (!seen.contains(sms.sender)) {
            seen.insert(sms.sender);
            firsts.append(sms);
        }
    }
    return firsts;
}
