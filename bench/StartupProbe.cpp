// Loaded into a program started by the start-up benchmark (LD_PRELOAD), so
// that the program itself is the one a user starts: it tells on standard
// output when the first frame showing what NILAR_BENCH_PROBE names ("frame":
// any first frame; "login"; "home") has gone out, with the resident size of
// the process at that moment, its peak so far and the CPU time the process
// (all its threads) has spent so far.
#include "ScreenShown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QQuickWindow>

#include <cstdio>
#include <sys/resource.h>

namespace {

// A "Vm…:   123 kB" line of /proc/self/status, in kB.
long statusKb(const QByteArray &status, const char *field)
{
    const qsizetype at = status.indexOf(field);
    if (at < 0)
        return -1;
    const qsizetype end = status.indexOf('\n', at);
    return status.mid(at + qsizetype(qstrlen(field)), end - at - qsizetype(qstrlen(field)))
        .trimmed()
        .split(' ')
        .constFirst()
        .toLong();
}

// The CPU time of the whole process, user and system, in milliseconds.
double processCpuMs()
{
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void report()
{
    QFile file(QStringLiteral("/proc/self/status"));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::printf("NILAR_BENCH_SHOWN rss_kb=%ld peak_kb=%ld cpu_ms=%.1f\n", statusKb(status, "VmRSS:"),
        statusKb(status, "VmHWM:"), processCpuMs());
    std::fflush(stdout);
}

// Waits for the program's first Qt Quick window to be made, then checks
// after each frame it shows.
class Probe : public QObject {
public:
    explicit Probe(bool (*shown)(QQuickWindow *))
        : m_shown(shown)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                QCoreApplication::instance()->removeEventFilter(this);
                connect(
                    window, &QQuickWindow::frameSwapped, this,
                    [this, window] {
                        if (!m_done && (!m_shown || m_shown(window))) {
                            m_done = true;
                            report();
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool (*m_shown)(QQuickWindow *);
    bool m_done = false;
};

void installProbe()
{
    const QByteArray wanted = qgetenv("NILAR_BENCH_PROBE");
    bool (*shown)(QQuickWindow *) = nullptr;
    if (wanted == "home")
        shown = ScreenShown::home;
    else if (wanted == "login")
        shown = ScreenShown::login;
    else if (wanted != "frame")
        return;
    auto *probe = new Probe(shown);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
