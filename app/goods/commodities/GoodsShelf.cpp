/*
 * Gives QML the registered goods controller and the stock value as text.
 */
#include "goods/commodities/GoodsShelf.h"

#include "core/format/PersianFormat.h"
#include "core/registry/ServiceLocator.h"
#include "goods/commodities/CommodityController.h"
#include "goods/commodities/CommodityNumbers.h"

#include <QJSEngine>

GoodsShelf::GoodsShelf(QObject *parent)
    : QObject(parent)
{
}

CommodityController *GoodsShelf::sharedController() const
{
    // Asked before locate, so that a missing registration gives QML a null to test.
    if (!ServiceLocator::instance().isRegistered<CommodityController>())
        return nullptr;
    // A bare pointer keeps nothing alive: it is good only while the controller's owner holds it.
    CommodityController *controller = locate<CommodityController>().get();
    // The registry owns it; QML must never collect it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

QString GoodsShelf::stockValueText(double stockValue)
{
    // Made whole first, so the formatter gets no fraction.
    return formatAmount(CommodityNumbers::wholeStockValue(stockValue));
}
