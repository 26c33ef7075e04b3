#pragma once

#include "core/platform/PlatformInterfaces.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <memory>

// The size a window takes when the user resized it from `previous` to
// `requested`, keeping width / height at `ratio` within the limits: the side
// the user moved more leads.
[[nodiscard]] QSize keepAspect(QSize requested, QSize previous, double ratio, QSize minimum, QSize maximum);

// The largest size of that ratio within `available` and the limits.
[[nodiscard]] QSize largestWithAspect(QSize available, double ratio, QSize minimum, QSize maximum);

// The main window's size and place, on a QWindow.
class QtWindowManager : public WindowManager {
public:
    explicit QtWindowManager(std::shared_ptr<ScreenInformation> screens);

    void ensureInitialized(QWindow *window) override;
    void setTitle(const QString &title) override;
    void center() override;
    void setAspectRatio(double ratio) override;
    void maximize(bool verticallyOnly) override;
    void setMinimumSize(QSize size) override;
    void setMaximumSize(QSize size) override;

private:
    void onResized();
    void resizeCentred(QSize size);

    std::shared_ptr<ScreenInformation> m_screens;
    QPointer<QWindow> m_window;
    double m_ratio = 0;
    QSize m_lastSize;
    bool m_adjusting = false;
};
