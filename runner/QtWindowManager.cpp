/*
 * Keeps a window at a fixed width-to-height ratio and within its size limits. Two free functions
 * do the arithmetic, and QtWindowManager applies their results to the QWindow given to
 * ensureInitialized, before which the calls that need a window do nothing. User resizes arrive
 * through onResized, while the manager's own changes go through resizeCentred. Both share
 * m_lastSize, the size the next resize is measured against, and m_adjusting, which marks changes
 * that must not be corrected again.
 */
#include "QtWindowManager.h"

#include <QtMath>

#include <algorithm>

namespace {
constexpr int maxWindowSide = (1 << 24) - 1; // what Qt takes as "no limit"
// An invalid maximum means no limit. The maximum is applied last, so it wins over a larger
// minimum.
QSize boundBy(QSize size, QSize minimum, QSize maximum)
{
    return size.expandedTo(minimum).boundedTo(
        maximum.isValid() ? maximum : QSize(maxWindowSide, maxWindowSide));
}
} // namespace

QSize keepAspect(QSize requested, QSize previous, double ratio, QSize minimum, QSize maximum)
{
    // A ratio of zero or less means none is set, so the sides are bounded independently.
    if (ratio <= 0)
        return boundBy(requested, minimum, maximum);
    // With ratio 0.5, going from 400x800 to 500x810 moves the width by 100 and the height by 10,
    // so the width leads and gives 500x1000. On a tie the width leads too.
    const int dw = std::abs(requested.width() - previous.width());
    const int dh = std::abs(requested.height() - previous.height());
    QSize out = dw >= dh ? QSize(requested.width(), qRound(requested.width() / ratio))
                         : QSize(qRound(requested.height() * ratio), requested.height());
    // Within the limits, shrinking or growing both sides together.
    if (maximum.isValid() && (out.width() > maximum.width() || out.height() > maximum.height()))
        out = largestWithAspect(maximum, ratio, minimum, maximum);
    // The larger of the two scales lifts both sides to the minimum: 200x400 against 300x500 needs
    // 1.5 and 1.25, so it becomes 300x600. Rounding up keeps a side from ending a pixel short.
    if (out.width() < minimum.width() || out.height() < minimum.height()) {
        const double scale
            = std::max(double(minimum.width()) / out.width(), double(minimum.height()) / out.height());
        out = QSize(qCeil(out.width() * scale), qCeil(out.height() * scale));
    }
    return out;
}

QSize largestWithAspect(QSize available, double ratio, QSize minimum, QSize maximum)
{
    QSize bound = available;
    if (maximum.isValid())
        bound = bound.boundedTo(maximum);
    // Tries the full height first and falls back to the full width: for 600x1600 at 0.5 the first
    // try, 800x1600, is too wide, so the result is 600x1200.
    QSize out(qRound(bound.height() * ratio), bound.height());
    if (out.width() > bound.width())
        out = QSize(bound.width(), qRound(bound.width() / ratio));
    return out.expandedTo(minimum);
}

QtWindowManager::QtWindowManager(std::shared_ptr<ScreenInformation> screens)
    : m_screens(std::move(screens))
{
}

void QtWindowManager::ensureInitialized(QWindow *window)
{
    m_window = window;
    m_lastSize = window->size();
    // Qt reports the two sides by separate signals, so both lead to the same handler.
    QObject::connect(window, &QWindow::widthChanged, window, [this] { onResized(); });
    QObject::connect(window, &QWindow::heightChanged, window, [this] { onResized(); });
}

void QtWindowManager::setTitle(const QString &title)
{
    if (m_window)
        m_window->setTitle(title);
}

void QtWindowManager::center()
{
    if (!m_window)
        return;
    const QRect screen = m_screens->screenAtPointer();
    QRect frame(QPoint(), m_window->size());
    frame.moveCenter(screen.center());
    m_window->setPosition(frame.topLeft());
}

void QtWindowManager::setAspectRatio(double ratio)
{
    // Stored even without a window, so that later resizes obey it. Passing the current size twice
    // makes a tie in keepAspect, so the width stays and the height follows, unless a limit
    // intervenes.
    m_ratio = ratio;
    if (m_window)
        resizeCentred(keepAspect(
            m_window->size(), m_window->size(), ratio, m_window->minimumSize(), m_window->maximumSize()));
}

void QtWindowManager::maximize(bool verticallyOnly)
{
    if (!m_window)
        return;
    const QRect screen = m_screens->screenAtPointer();
    QSize target = m_ratio > 0
        ? largestWithAspect(screen.size(), m_ratio, m_window->minimumSize(), m_window->maximumSize())
        : screen.size();
    if (verticallyOnly)
        target.setWidth(m_window->width());
    resizeCentred(target);
}

void QtWindowManager::setMinimumSize(QSize size)
{
    if (!m_window)
        return;
    m_window->setMinimumSize(size);
    // Raising only the short sides shows keepAspect which side moved, and the other then follows
    // by the ratio.
    if (m_window->width() < size.width() || m_window->height() < size.height())
        resizeCentred(keepAspect(
            m_window->size().expandedTo(size), m_window->size(), m_ratio, size, m_window->maximumSize()));
}

void QtWindowManager::setMaximumSize(QSize size)
{
    if (!m_window)
        return;
    m_window->setMaximumSize(size);
    // Without a ratio the maximum's own proportion stands in: 600x400 gives 1.5, and the window
    // becomes 600x400.
    if (m_window->width() > size.width() || m_window->height() > size.height())
        resizeCentred(largestWithAspect(size, m_ratio > 0 ? m_ratio : double(size.width()) / size.height(),
            m_window->minimumSize(), size));
}

void QtWindowManager::resizeCentred(QSize size)
{
    if (!m_window)
        return;
    // setGeometry emits the size signals that call onResized; the flag makes it ignore them, so
    // the given size is not corrected a second time.
    m_adjusting = true;
    const QPoint centre = m_window->geometry().center();
    QRect frame(QPoint(), size);
    frame.moveCenter(centre);
    m_window->setGeometry(frame);
    m_lastSize = m_window->size();
    m_adjusting = false;
}

void QtWindowManager::onResized()
{
    // While no ratio is set m_lastSize is not updated here; setAspectRatio refreshes it through
    // resizeCentred.
    if (!m_window || m_adjusting || m_ratio <= 0)
        return;
    const QSize kept
        = keepAspect(m_window->size(), m_lastSize, m_ratio, m_window->minimumSize(), m_window->maximumSize());
    if (kept != m_window->size()) {
        m_adjusting = true;
        m_window->resize(kept);
        m_adjusting = false;
    }
    m_lastSize = m_window->size();
}
