#pragma once

#include "core/platform/PlatformInterfaces.h"

#include <QList>
#include <QUrl>

// The host's URL opening, kept to be read back: every address asked for,
// in order, and each one "opened".
class RecordingUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
