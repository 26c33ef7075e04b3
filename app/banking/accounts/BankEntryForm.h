#pragma once

#include "banking/accounts/BankController.h"
#include "core/network/ApiError.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/Enums.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Clock;

// One deposit or withdrawal while it is written: the amount as the field
// shows it, the transfer kind, the date and what goes with them. `submit()`
// sends it through the account page's controller, which checks the amount;
// the outcome of this form's own call comes back as `created` or `refused`.
class BankEntryForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BankController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(BankAccount account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(Enums::BankTransactionType direction READ direction WRITE setDirection NOTIFY accountChanged)
    // "برداشت از " or "واریز به " and the account's name.
    Q_PROPERTY(QString title READ title NOTIFY accountChanged)
    // Persian digits grouped by thousands, as the amount field shows them.
    Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged)
    Q_PROPERTY(QString transferType READ transferType WRITE setTransferType NOTIFY transferTypeChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    // The minute, " : " and the hour, without leading zeros, in Persian digits.
    Q_PROPERTY(QString timeText READ timeText NOTIFY dateChanged)
    // A picked photo's path; empty for none.
    Q_PROPERTY(QString photo MEMBER m_photo NOTIFY photoChanged)
    // True from `submit()` until its outcome.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    // Starts at the registered clock's moment.
    explicit BankEntryForm(QObject *parent = nullptr);
    BankEntryForm(const std::shared_ptr<Clock> &clock, QObject *parent = nullptr);
    ~BankEntryForm() override;

    [[nodiscard]] BankController *controller() const { return m_controller; }
    void setController(BankController *controller);
    [[nodiscard]] BankAccount account() const { return m_account; }
    void setAccount(const BankAccount &account);
    [[nodiscard]] BankTransactionType direction() const { return m_direction; }
    void setDirection(BankTransactionType direction);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString amountText() const { return m_amountText; }
    [[nodiscard]] QString transferType() const { return m_transferType; }
    void setTransferType(const QString &transferType);
    [[nodiscard]] QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // One change of the amount field; returns where the field's cursor goes.
    Q_INVOKABLE int typeAmount(const QString &typed, int cursor);
    // Sends the transaction; false (nothing sent) while this form's call is
    // under way or without a controller.
    Q_INVOKABLE bool submit();

Q_SIGNALS:
    void controllerChanged();
    void accountChanged();
    void amountTextChanged();
    void transferTypeChanged();
    void descriptionChanged();
    void dateChanged();
    void photoChanged();
    void busyChanged();
    void created(const BankTransaction &transaction);
    void refused(const QString &message);

private:
    void finish(const Result<BankTransaction> &result);
    void setBusy(bool busy);

    QPointer<BankController> m_controller;
    BankAccount m_account;
    BankTransactionType m_direction = BankTransactionType::outcome;
    QString m_amountText;
    QString m_transferType;
    QString m_description;
    QDateTime m_date;
    QString m_photo;
    bool m_busy = false;
};
