#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where each feature's screen is, by name. The composition root registers
// them, so the navigation (Routes) opens a feature's screen by its name
// without knowing where the feature lives.
class ScreenRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ScreenRegistry &instance();
    static ScreenRegistry *create(QQmlEngine *, QJSEngine *);

    void add(const QString &name, const QUrl &url);
    // The screen registered as `name`; an empty address, and a warning, for
    // a name never registered.
    Q_INVOKABLE QUrl url(const QString &name) const;

private:
    ScreenRegistry() = default;

    QHash<QString, QUrl> m_screens;
};
