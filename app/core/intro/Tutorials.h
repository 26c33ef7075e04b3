#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One page of the intro.
struct IntroPage {
    Q_GADGET
    QML_VALUE_TYPE(introPage)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QString picture MEMBER picture CONSTANT)

public:
    QString title;
    QString body;
    QColor background;
    QColor textColor;
    QString picture;
};

// One step of a coach-mark tutorial: the objectName of the element it
// highlights, its shape and its text.
struct CoachMarkTarget {
    Q_GADGET
    QML_VALUE_TYPE(coachMarkTarget)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool circle MEMBER circle CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    QString key;
    // A circle, or else a rounded rectangle.
    bool circle = false;
    QString text;
};

// What the intro and the two tutorials show, in their order.
class Tutorials : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList introPages READ introPages CONSTANT)
    Q_PROPERTY(QVariantList menuTutorialTargets READ menuTutorialTargets CONSTANT)
    Q_PROPERTY(QVariantList partiesTutorialTargets READ partiesTutorialTargets CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QVariantList introPages();
    [[nodiscard]] static QVariantList menuTutorialTargets();
    [[nodiscard]] static QVariantList partiesTutorialTargets();
};
