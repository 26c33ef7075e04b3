#pragma once

#include "core/controller/Controller.h"
#include "core/entries/EntryRecorder.h"
#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The shape of every form that records a money entry (an amount, an
// invoice): typed properties for what the user fills in, one `submit()`
// that sends the entry through the opener's controller, and the outcome of
// that one call as `created` or `refused`. The controller is shared with the
// opener, whose own calls come and go meanwhile: `busy` is this form's call
// alone, and no other call's outcome reaches the form.
class EntryForm : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The opener's money-entry controller.
    Q_PROPERTY(ControllerBase *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(AccountParty party READ party WRITE setParty NOTIFY partyChanged)
    Q_PROPERTY(Enums::BookTransActionType direction READ direction WRITE setDirection NOTIFY partyChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
    Q_PROPERTY(QString photo MEMBER m_photo NOTIFY photoChanged)
    Q_PROPERTY(bool sendSms MEMBER m_sendSms NOTIFY sendSmsChanged)
    // True from `submit()` until its outcome: the screen shows its spinner
    // or its waiting overlay, and a second submit sends nothing.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    ~EntryForm() override;

    [[nodiscard]] ControllerBase *controller() const { return m_controller; }
    void setController(ControllerBase *controller);
    [[nodiscard]] AccountParty party() const { return m_party; }
    void setParty(const AccountParty &party);
    [[nodiscard]] BookTransActionType direction() const { return m_direction; }
    void setDirection(BookTransActionType direction);
    [[nodiscard]] QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    [[nodiscard]] QString description() const { return m_description; }
    [[nodiscard]] QString photo() const { return m_photo; }
    [[nodiscard]] bool sendSms() const { return m_sendSms; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // Sends the entry; false (nothing sent) while this form's call is under
    // way, when the form takes no more entries, or without a controller that
    // records entries. The outcome follows as `created` or `refused`, at once
    // for an amount the controller refuses before any call.
    Q_INVOKABLE bool submit();

Q_SIGNALS:
    void controllerChanged();
    void partyChanged();
    void dateChanged();
    void descriptionChanged();
    void photoChanged();
    void sendSmsChanged();
    void busyChanged();
    void created(const BookTransaction &entry);
    void refused(const QString &message);

protected:
    EntryForm(QDateTime now, QObject *parent);

    // The new entry as the form holds it now (a form that records new
    // entries says what it sends).
    [[nodiscard]] virtual NewEntry entry() const { return {}; }
    // Sends the form's entry: a new one by default; an edit form sends its
    // changes to the stored entry instead.
    virtual void record(EntryRecorder &recorder, EntryOutcome outcome) const;
    // Whether a new submit may be sent (an invoice is stored only once).
    [[nodiscard]] virtual bool takesEntries() const { return true; }
    // Called with the stored entry just before `created`.
    virtual void entryStored(const BookTransaction &entry);

    AccountParty m_party;
    BookTransActionType m_direction = BookTransActionType::outcome;
    QDateTime m_date;
    QString m_description;
    QString m_photo;
    bool m_sendSms = false;

private:
    void finish(const Result<BookTransaction> &result);
    void setBusy(bool busy);

    QPointer<ControllerBase> m_controller;
    bool m_busy = false;
};
