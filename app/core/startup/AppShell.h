#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Limits the system's text-scale factor to the range the screens are laid
// out for.
[[nodiscard]] double clampTextScale(double systemFactor);

// What the root element needs from C++: which first screen to show, the
// text scale, and the end of the intro.
class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double textScale READ textScale CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit AppShell(QObject *parent = nullptr);
    static AppShell *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] double textScale() const;
    [[nodiscard]] QString title() const { return QStringLiteral("نیلار"); }

    // Read each time the root builds: true while the intro is still to be shown.
    Q_INVOKABLE bool readIntroFlag() const;
    Q_INVOKABLE void finishIntro();

    // The system's text-scale factor; desktop systems have none of their own.
    static void setSystemTextScale(double factor);
};
