#pragma once

#include "core/records/Enums.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstddef>

// A bank's deposit or withdrawal notice found among the device's messages.
// It lives on this device only and is never sent.
struct BankSms {
    Q_GADGET
    QML_VALUE_TYPE(bankSms)
    Q_PROPERTY(QString bankName MEMBER bankName)
    Q_PROPERTY(QString sender MEMBER sender)
    Q_PROPERTY(qint64 smsId MEMBER smsId)
    Q_PROPERTY(bool hasSmsId MEMBER hasSmsId)
    Q_PROPERTY(QString body MEMBER body)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(Enums::BankSmsIOType direction MEMBER direction)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool registered MEMBER registered)
    Q_PROPERTY(QString logoSource READ logoSource)

public:
    QString bankName; // "" when the body names no bank
    QString sender; // "" when the inbox gave no address
    qint64 smsId = 0; // the inbox's id; 0 when it gave none
    // Whether the inbox gave an id at all: 0 may be a real id, so smsId
    // alone cannot tell a message without one.
    bool hasSmsId = false;
    QString body;
    // ASCII digits only, no separators; always reads as a 64-bit whole number.
    QString amount;
    BankSmsIOType direction = BankSmsIOType::outcome;
    bool selected = false; // ticked in the senders sheet
    bool registered = false; // a money entry was already recorded from it

    // Whether this is the message the inbox knows by `id`; a message without
    // an id is none of them.
    [[nodiscard]] bool hasId(qint64 id) const { return hasSmsId && smsId == id; }
    // The bank's picture, from the bank name.
    [[nodiscard]] QString logoSource() const;

    // Every field alike: a value comparison, not the identity of a message
    // (BankSmsIdentity) nor its sender (sameSender).
    friend bool operator==(const BankSms &, const BankSms &) = default;
};

// The same copy with `registered` set.
[[nodiscard]] BankSms markSmsRegistered(BankSms sms);

// Which message a value stands for, as hash and equality of unordered
// containers and for finding a message again in another list. A message is
// known by its inbox id. One without an id shares it with no message that
// has one; among those without, only a copy of the same text from the same
// sender is the same message, so two different messages are never taken for
// each other however their other fields read.
struct BankSmsIdentity {
    bool operator()(const BankSms &a, const BankSms &b) const;
    std::size_t operator()(const BankSms &sms) const;
};

// The first message of `messages` the inbox knows by `id`; -1 when none is.
[[nodiscard]] qsizetype indexOfSmsId(const QList<BankSms> &messages, qint64 id);

// For the senders sheet only, which offers one row per sender.
[[nodiscard]] bool sameSender(const BankSms &a, const BankSms &b);
// The first message of each sender, in order of first appearance.
[[nodiscard]] QList<BankSms> oneMessagePerSender(const QList<BankSms> &messages);
