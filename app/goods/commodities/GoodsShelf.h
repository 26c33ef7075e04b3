#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CommodityController;

// What the goods screens take from outside themselves: the registry's
// CommodityController, shared by the warehouse page, a commodity's page
// and the commodity forms.
class GoodsShelf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit GoodsShelf(QObject *parent = nullptr);

    // The registry's instance at this moment: a sign-in registers a new one,
    // so a screen asks when it is built. Null when none is registered.
    Q_INVOKABLE CommodityController *sharedController() const;
    // The warehouse's stock value as its card shows it: whole Toman,
    // grouped, Persian digits.
    Q_INVOKABLE static QString stockValueText(double stockValue);
};
