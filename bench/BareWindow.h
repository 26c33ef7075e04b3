#pragma once

// The start-up benchmark's baseline window: a bare Qt Quick Controls window
// showing one label, started in a new process (BareWindow.cpp) or built in
// the benchmark's own (StartupBenchmark.cpp).
inline constexpr char bareWindowQml[] = R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 375
    height: 812
    visible: true
    Label { anchors.centerIn: parent; text: "Bare" }
}
)";
