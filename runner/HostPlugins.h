#pragma once

class QApplication;
class QString;

// Registers the host's platform services with App, in the host's fixed
// order. The SMS inbox, runtime permissions, the native toast, the contact
// picker and incoming app links have no desktop counterpart and stay
// unregistered, so App's calls to them fail as a missing service.
void registerGeneratedPlugins();

// Process-wide settings of the host: names, style, and quitting when the
// last window closes.
void configureHostApplication(QApplication &app);

// Puts a copy of the source at the target path, replacing a file already
// there only once the copy is whole; false (the old file untouched) when
// the copy fails.
bool replaceFileWith(const QString &sourcePath, const QString &target);
