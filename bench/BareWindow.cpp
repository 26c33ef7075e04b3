// The baseline of the start-up benchmark's launched programs: a bare Qt Quick
// Controls window started as the app starts (a widgets application, the
// Material style, a QML engine), showing one label.
#include "BareWindow.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(bareWindowQml);
    return engine.rootObjects().isEmpty() ? 1 : QApplication::exec();
}
