#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ControllerBase;

// A screen's hold on its waiting overlay: at most one overlay per screen,
// however many busy states come in a row. Given a controller and the names
// of its busy states, it shows the overlay for those states and removes it
// for every other one, so no outcome leaves the overlay behind. It lives and
// dies with its screen, and the overlay with it.
class LoadingOverlayHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(ControllerBase *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QStringList busyStates READ busyStates WRITE setBusyStates NOTIFY busyStatesChanged)

public:
    explicit LoadingOverlayHandle(QObject *parent = nullptr);

    [[nodiscard]] bool isShown() const { return m_shown; }
    [[nodiscard]] ControllerBase *controller() const { return m_controller; }
    void setController(ControllerBase *controller);
    [[nodiscard]] QStringList busyStates() const { return m_busyStates; }
    void setBusyStates(const QStringList &names);

    // Does nothing when the overlay is already shown.
    Q_INVOKABLE void show();
    // Does nothing when no overlay is shown.
    Q_INVOKABLE void hide();

Q_SIGNALS:
    void shownChanged();
    void controllerChanged();
    void busyStatesChanged();

private:
    void follow(const QString &stateName);

    QPointer<ControllerBase> m_controller;
    QMetaObject::Connection m_connection;
    QStringList m_busyStates;
    bool m_shown = false;
};
