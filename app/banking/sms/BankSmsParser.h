#pragma once

#include "banking/sms/BankSms.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// One message as the device's inbox reports it; the inbox may leave out any
// of these.
struct InboxSms {
    std::optional<qint64> id; // the inbox's "_id"
    std::optional<QString> address; // the sender
    std::optional<QString> body;

    // From the inbox's message map ("_id", "address", "body"); an item that
    // is missing or of another kind is left out, other items are ignored.
    static InboxSms fromMap(const QVariantMap &map);
};

// The rest of the first line that names a bank ("بانک ملت" gives "ملت"),
// or else a credit institution; "" when the text names neither.
[[nodiscard]] QString extractBankName(const QString &text);

// The deposit and withdrawal notices among `messages`, in their order. A
// pure function of its input, so it may run on any thread.
[[nodiscard]] QList<BankSms> parseBankSms(const QList<InboxSms> &messages);

// parseBankSms on a worker of the shared thread pool, off the caller's
// thread: the list goes in whole and the result comes back whole, and
// nothing is shared meanwhile.
[[nodiscard]] QFuture<QList<BankSms>> parseBankSmsInBackground(QList<InboxSms> messages);
