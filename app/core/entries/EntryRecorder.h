#pragma once

#include "core/controller/Controller.h"
#include "core/entries/InvoiceLine.h"
#include "core/network/ApiError.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// A new money entry as a form sends it: the amount as typed (the controller
// checks it), the party, the direction and what goes with them.
struct NewEntry {
    QString amountText; // as typed
    QString partyId;
    std::optional<QString> transferType;
    BookTransActionType direction = BookTransActionType::outcome;
    std::optional<QString> bankId;
    // Present (even empty) for an invoice: its amount may not be left empty.
    std::optional<QList<InvoiceLine>> invoiceLines;
    QString description;
    QDateTime date;
    std::optional<QString> imageFile;
    std::optional<bool> sendNotificationSms;
    // The text is Rial whatever the book's currency (a prefilled amount that
    // is no whole number of Toman).
    bool amountInRial = false;
};

// A stored entry as an edit form sends it back. The forms pass the entry's
// stored party and direction: neither changes.
struct EditedEntry {
    QString transactionId;
    QString amountText;
    QString partyId;
    BookTransActionType direction = BookTransActionType::outcome;
    std::optional<QString> bankId;
    std::optional<QList<InvoiceLine>> invoiceLines;
    QString description;
    std::optional<QDateTime> date;
    std::optional<QString> imageFile;
    // The stored photo was removed and none picked in its place.
    bool removeImage = false;
    // The text is Rial whatever the book's currency: an amount left as it
    // was goes back exactly, not through its Toman text.
    bool amountInRial = false;
};

// The outcome of one create or edit, told once to the one who asked: the
// stored entry, or the message that refused the amount or the call.
using EntryOutcome = std::function<void(const Result<BookTransaction> &)>;

// What an entry form asks of the money-entry controller its opener owns,
// and all a screen of another feature that records an entry for its opener
// knows of that controller. It serves the opener's loads as well, so a form
// learns the outcome of its own call from here, never from the
// controller's signals. The outcome is told after the controller's own
// result state, so whatever that state brings about (the page's list, the
// store) has happened when the form hears it.
class EntryRecorder : public ControllerBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the opener's money-entry controller records entries")

public:
    using ControllerBase::ControllerBase;

    virtual void createEntry(NewEntry entry, EntryOutcome outcome) = 0;
    virtual void editEntry(EditedEntry entry, EntryOutcome outcome) = 0;
    // Whether the entry may ask for a notification SMS to this number:
    // answered by smsAllowed or smsNotAllowed.
    Q_INVOKABLE virtual void checkNotificationSms(const QString &phoneNumber) = 0;

Q_SIGNALS:
    void smsAllowed();
    void smsNotAllowed(const QString &message);
};
