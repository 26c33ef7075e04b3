#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ControllerBase;

// A screen's hold on its waiting overlay: at most one overlay per screen,
// however many busy states come in a row. Given a controller, it shows the
// overlay while the controller is busy and removes it for every other state,
// so no outcome leaves the overlay behind. It lives and dies with its
// screen, and the overlay with it.
class LoadingOverlayHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(ControllerBase *controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    explicit LoadingOverlayHandle(QObject *parent = nullptr);

    [[nodiscard]] bool isShown() const { return m_shown; }
    [[nodiscard]] ControllerBase *controller() const { return m_controller; }
    void setController(ControllerBase *controller);

    // Does nothing when the overlay is already shown.
    Q_INVOKABLE void show();
    // Does nothing when no overlay is shown.
    Q_INVOKABLE void hide();

Q_SIGNALS:
    void shownChanged();
    void controllerChanged();

private:
    void follow();

    QPointer<ControllerBase> m_controller;
    QMetaObject::Connection m_connection;
    bool m_shown = false;
};
