#pragma once

#include <QObject>
#include <QUrl>

// The stream of app links the system hands the running app. The host feeds
// it from whatever source its platform has (a phone's link intents, macOS's
// URL events); a desktop host without one never does, and nothing arrives.
class IncomingLinks : public QObject {
    Q_OBJECT

public:
    static IncomingLinks &instance();

    // Called by the host for every link it receives.
    void deliver(const QUrl &link);

Q_SIGNALS:
    void linkReceived(const QUrl &link);

private:
    IncomingLinks() = default;
};
