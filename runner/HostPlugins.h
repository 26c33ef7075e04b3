#pragma once

class QApplication;

// Registers the host's platform services with App, in the host's fixed
// order. The SMS inbox, runtime permissions, the native toast, the contact
// picker and incoming app links have no desktop counterpart and stay
// unregistered, so App's calls to them fail as a missing service.
void registerGeneratedPlugins();

// Process-wide settings of the host: names, style, and quitting when the
// last window closes.
void configureHostApplication(QApplication &app);
