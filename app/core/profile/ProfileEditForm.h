#pragma once

#include "core/records/UserProfile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProfileController;

// The profile edit sheet's fields and its one submit, sent through the
// page's controller. The controller's logout is no business of this form:
// it hears only the outcome of its own edit.
class ProfileEditForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    // Persian digits and no "." whatever was typed.
    Q_PROPERTY(QString cardNumber READ cardNumber WRITE setCardNumber NOTIFY cardNumberChanged)
    Q_PROPERTY(QString cardHolder MEMBER m_cardHolder NOTIFY cardHolderChanged)
    // True while this form's update is under way.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit ProfileEditForm(QObject *parent = nullptr);
    ~ProfileEditForm() override;

    [[nodiscard]] ProfileController *controller() const { return m_controller; }
    void setController(ProfileController *controller);
    [[nodiscard]] QString cardNumber() const { return m_cardNumber; }
    void setCardNumber(const QString &text);
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // What the card field shows after a change.
    static QString normalizeCardNumberInput(const QString &text);

    // Fills the fields from the signed-in user; a missing card number or
    // holder is an empty field.
    Q_INVOKABLE void prefill();
    // Sends the three texts; false (nothing sent) while the last update is
    // under way or without a controller. The outcome follows as `saved`, or
    // `refused` with the message to show.
    Q_INVOKABLE bool submit();

Q_SIGNALS:
    void controllerChanged();
    void nameChanged();
    void cardNumberChanged();
    void cardHolderChanged();
    void busyChanged();
    void saved(const UserProfile &record);
    void refused(const QString &message);

private:
    void setBusy(bool busy);
    void finish(const QString *refusal, const UserProfile *record);

    QPointer<ProfileController> m_controller;
    QString m_name;
    QString m_cardNumber;
    QString m_cardHolder;
    bool m_busy = false;
    // Set from submit() until its outcome, which may come at once.
    bool m_waiting = false;
};
