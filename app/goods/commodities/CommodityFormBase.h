#pragma once

#include "goods/commodities/CommodityController.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the goods forms share: the opener's CommodityController, which the
// form sends its one event to, and `busy`, true from that event until its
// outcome (the screen shows its spinner; a second submit sends nothing).
// Other screens' calls on the same controller never reach the form.
class CommodityFormBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(CommodityController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    using QObject::QObject;

    [[nodiscard]] CommodityController *controller() const { return m_controller; }
    void setController(CommodityController *controller);
    [[nodiscard]] bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void controllerChanged();
    void busyChanged();
    // The form or its call was refused, for this reason.
    void refused(const QString &message);

protected:
    // A text field's value where empty means none (a photo, an image id).
    static std::optional<QString> unlessEmpty(const QString &text)
    {
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }

    // Sends the event made by `make(outcome)` when no call of this form is
    // under way; `outcome` ends the busy time and passes the result on to
    // `finish` while the form exists.
    template <typename Value, typename Make, typename Finish>
    bool send(Make make, Finish finish)
    {
        if (m_busy || !m_controller)
            return false;
        setBusy(true);
        m_controller->add(make([form = QPointer(this), finish](const Result<Value> &result) {
            if (!form)
                return;
            form->setBusy(false);
            finish(result);
        }));
        return true;
    }

private:
    void setBusy(bool busy);

    QPointer<CommodityController> m_controller;
    bool m_busy = false;
};
