#pragma once

class QQuickWindow;

// What the start-up benchmarks wait for in a window of the app: its first
// frame counts once one of these holds.
namespace ScreenShown {

// The home with the book's sums in its card and the first parties listed.
bool home(QQuickWindow *window);
// The login screen of a signed-out start.
bool login(QQuickWindow *window);
// The screen on top (the navigator's current item), its object name.
const char *currentName(QQuickWindow *window);

} // namespace ScreenShown
