#pragma once

#include "core/entries/EntryForm.h"
#include "core/records/Enums.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Clock;

// What a new money entry holds while it is written: the amount as the field
// shows it, the bank and transfer kind, and the fields every entry form has.
// `submit()` sends it through the opener's controller.
class AmountForm : public EntryForm {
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
    // Empty: none is sent.
    Q_PROPERTY(QString bankId READ bankId WRITE setBankId NOTIFY bankChanged)
    Q_PROPERTY(QString transferType READ transferType WRITE setTransferType NOTIFY bankChanged)

public:
    static constexpr int typedDescriptionLength = 88;
    // What the service keeps of a description.
    static constexpr int storedDescriptionLength = 500;

    // The active book's currency and the registered clock.
    explicit AmountForm(QObject *parent = nullptr);
    AmountForm(BookCurrency currency, std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString amountText() const { return m_amountText; }
    [[nodiscard]] bool amountInRial() const { return m_amountInRial; }
    [[nodiscard]] QVariant prefilledAmount() const { return m_prefilledAmount; }
    void setPrefilledAmount(const QVariant &rial);
    void setPrefilledDescription(const QString &text);
    [[nodiscard]] int descriptionLimit() const { return m_descriptionLimit; }
    [[nodiscard]] bool useBank() const { return m_useBank; }
    void setUseBank(bool useBank);
    [[nodiscard]] QString bankId() const { return m_bankId; }
    void setBankId(const QString &bankId);
    [[nodiscard]] QString transferType() const { return m_transferType; }
    void setTransferType(const QString &transferType);

    // One change of the amount field, typed or pasted: the amount becomes
    // its grouped digits (the field follows `amountText`); returns where the
    // field's cursor goes.
    Q_INVOKABLE int typeAmount(const QString &typed, int cursor);

Q_SIGNALS:
    void amountTextChanged();
    void bankChanged();

protected:
    [[nodiscard]] NewEntry entry() const override;

private:
    BookCurrency m_currency;
    QString m_amountText;
    bool m_amountInRial = false;
    QVariant m_prefilledAmount;
    int m_descriptionLimit = typedDescriptionLength;
    bool m_useBank = false;
    QString m_bankId;
    QString m_transferType;
};
