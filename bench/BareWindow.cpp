// The baseline of the start-up benchmark: a bare Qt Quick Controls window
// started as the app starts (a widgets application, the Material style, a
// QML engine), showing one label.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 375
            height: 812
            visible: true
            Label { anchors.centerIn: parent; text: "Bare" }
        }
    )");
    return engine.rootObjects().isEmpty() ? 1 : QApplication::exec();
}
