#pragma once

#include "core/records/Enums.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one message shown at the top of the window. Showing a message replaces
// the one still shown; each kind stays for its own time unless dismissed.
// The window's TopMessageBar draws whatever this holds. While a bar draws
// it, the message's time runs from when the bar has slid it in: a window
// busy opening a page or a sheet may hold the entrance up, and the message
// must still rest its whole time. Without a bar it runs from the showing,
// the entrance's time included.
class TopMessageCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(Enums::MySnackbarType kind READ kind NOTIFY changed)
    // Counts the messages shown, so the bar replays its entrance for a
    // message that replaces another.
    Q_PROPERTY(int serial READ serial NOTIFY changed)
    // How long a message takes to slide in; its own time starts after it.
    Q_PROPERTY(int entranceDuration READ entranceDuration CONSTANT)

public:
    static TopMessageCenter &instance();
    static TopMessageCenter *create(QQmlEngine *, QJSEngine *);

    // How long a message of this kind stays at rest, in milliseconds.
    [[nodiscard]] static int durationFor(MySnackbarType kind);
    [[nodiscard]] static constexpr int entranceDuration() { return 1200; }

    Q_INVOKABLE void show(const QString &text, Enums::MySnackbarType kind);
    // A tap or an upward swipe on the message.
    Q_INVOKABLE void dismiss();
    // The bar's part: it is there to draw the messages, it is gone, and the
    // shown message has slid in and rests in its place.
    Q_INVOKABLE void attachBar() { ++m_bars; }
    Q_INVOKABLE void detachBar() { --m_bars; }
    Q_INVOKABLE void arrived();

    [[nodiscard]] bool isShown() const { return m_shown; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] MySnackbarType kind() const { return m_kind; }
    [[nodiscard]] int serial() const { return m_serial; }
    [[nodiscard]] int remainingTime() const { return m_timer.remainingTime(); }
    // How long the shown message stays at rest, by its kind.
    [[nodiscard]] int displayDuration() const { return durationFor(m_kind); }

Q_SIGNALS:
    void changed();

private:
    TopMessageCenter();

    QTimer m_timer;
    bool m_shown = false;
    QString m_text;
    MySnackbarType m_kind = MySnackbarType::info;
    int m_serial = 0;
    int m_bars = 0;
};

// Shows a top message from C++ code.
inline void showTopMessage(const QString &text, MySnackbarType kind)
{
    TopMessageCenter::instance().show(text, kind);
}
