/*
 * Holds one message and runs a single one-shot timer that ends it. With no bar attached, showing a
 * message starts the timer at once; otherwise it waits for arrived(). The timeout and a manual
 * dismissal take the same path.
 */
#include "core/ui/TopMessageCenter.h"

#include <QQmlEngine>

TopMessageCenter::TopMessageCenter()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TopMessageCenter::dismiss);
}

TopMessageCenter &TopMessageCenter::instance()
{
    static TopMessageCenter center;
    return center;
}

TopMessageCenter *TopMessageCenter::create(QQmlEngine *, QJSEngine *)
{
    auto *center = &instance();
    // The engine must never delete the process-wide instance.
    QJSEngine::setObjectOwnership(center, QJSEngine::CppOwnership);
    return center;
}

int TopMessageCenter::durationFor(MySnackbarType kind)
{
    switch (kind) {
    case MySnackbarType::success:
        return 1000;
    case MySnackbarType::info:
    case MySnackbarType::error:
        break;
    }
    // Without a bar an info message thus lasts 1200 + 3000 = 4200 ms from its showing.
    return 3000;
}

void TopMessageCenter::show(const QString &text, Enums::MySnackbarType kind)
{
    m_text = text;
    m_kind = kind;
    m_shown = true;
    ++m_serial;
    // The message's time counts from when it has slid in and is at rest.
    if (m_bars > 0)
        m_timer.stop();
    else
        m_timer.start(entranceDuration() + durationFor(kind));
    Q_EMIT changed();
}

void TopMessageCenter::arrived()
{
    if (m_shown)
        m_timer.start(durationFor(m_kind));
}

void TopMessageCenter::dismiss()
{
    m_timer.stop();
    // A repeated dismissal changes nothing and emits no signal.
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}
