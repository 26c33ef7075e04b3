#pragma once

#include "core/records/Enums.h"
#include "ledger/transactions/MoneyEntryForm.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Clock;

// What a new money entry holds while it is written: the amount as the field
// shows it, the bank and transfer kind, and the fields every entry form has.
// `submit()` sends it through the opener's controller.
class AmountForm : public MoneyEntryForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY partyChanged)
    // Persian digits grouped by thousands, as the amount field shows them.
    Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged)
    // The amount is Rial whatever the book's currency: a prefilled amount
    // that is no whole number of Toman.
    Q_PROPERTY(bool amountInRial READ amountInRial NOTIFY amountTextChanged)
    // Whole Rial, or undefined: the amount the form starts with (a bank
    // message's). Nothing above 0 leaves the amount empty.
    Q_PROPERTY(
        QVariant prefilledAmount READ prefilledAmount WRITE setPrefilledAmount NOTIFY amountTextChanged)
    // A bank message's whole text the form starts with, as long as the
    // service keeps a description; typing stops at `descriptionLimit`.
    Q_PROPERTY(
        QString prefilledDescription READ description WRITE setPrefilledDescription NOTIFY descriptionChanged)
    // Typing stops at 88 characters, or at a longer prefilled text's length,
    // which it never cuts.
    Q_PROPERTY(int descriptionLimit READ descriptionLimit NOTIFY descriptionChanged)
    // Follows the controller's answer to the switch; off clears the bank and
    // the transfer kind, so neither is sent.
    Q_PROPERTY(bool useBank READ useBank WRITE setUseBank NOTIFY bankChanged)
    Q_PROPERTY(QString transferType READ transferType WRITE setTransferType NOTIFY bankChanged)
    // Whether the form offers the notification SMS. One that does not (the
    // opening balance) asks for none: the call carries neither yes nor no.
    Q_PROPERTY(
        bool notificationOffered READ notificationOffered WRITE setNotificationOffered NOTIFY sendSmsChanged)

public:
    static constexpr int typedDescriptionLength = 88;
    // What the service keeps of a description.
    static constexpr int storedDescriptionLength = 500;

    // The active book's currency and the registered clock.
    explicit AmountForm(QObject *parent = nullptr);
    AmountForm(BookCurrency currency, std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool amountInRial() const { return m_amountInRial; }
    [[nodiscard]] QVariant prefilledAmount() const { return m_prefilledAmount; }
    void setPrefilledAmount(const QVariant &rial);
    void setPrefilledDescription(const QString &text);
    [[nodiscard]] int descriptionLimit() const { return m_descriptionLimit; }
    [[nodiscard]] bool useBank() const { return m_useBank; }
    void setUseBank(bool useBank);
    [[nodiscard]] QString transferType() const { return m_transferType; }
    void setTransferType(const QString &transferType);
    [[nodiscard]] bool notificationOffered() const { return m_notificationOffered; }
    void setNotificationOffered(bool offered);

protected:
    [[nodiscard]] NewEntry entry() const override;

private:
    bool m_amountInRial = false;
    QVariant m_prefilledAmount;
    int m_descriptionLimit = typedDescriptionLength;
    bool m_useBank = false;
    QString m_transferType;
    bool m_notificationOffered = true;
};
