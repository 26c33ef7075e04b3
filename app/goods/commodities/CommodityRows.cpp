/*
 * Turns a commodity's amount, unit and image fields into what a list row shows. The sign of the
 * amount picks among three cases, none, shortage and stock, and the line, the word and the colour
 * must agree on them.
 */
#include "goods/commodities/CommodityRows.h"

#include "core/format/UserText.h"
#include "goods/commodities/CommoditySearch.h"

QString commodityStockLine(const Commodity &commodity)
{
    // An amount of -3 is written as 3 in Persian digits, since commodityStockText drops the sign;
    // commodityStockWord tells the shortage.
    return commodity.amount == 0
        ? quantityWithUnit(QStringLiteral("۰"), commodity.unit)
        : QLatin1Char(' ') + quantityWithUnit(commodityStockText(commodity.amount), commodity.unit);
}

QString commodityStockWord(const Commodity &commodity)
{
    return commodity.amount == 0 ? QStringLiteral("فاقد موجودی")
        : commodity.amount < 0   ? QStringLiteral("کسری")
                                 : QStringLiteral("موجودی");
}

QColor commodityStockColor(const Commodity &commodity)
{
    return commodity.amount == 0 ? QColor(0x9E, 0x9E, 0x9E)
        : commodity.amount < 0   ? QColor(0xD7, 0x00, 0x40)
                                 : QColor(0x2A, 0x9D, 0x8F);
}

QString commodityImageSource(const Commodity &commodity)
{
    return attachmentImageSource(QStringLiteral("commodity"), commodity.imageId, commodity.imageType);
}

QString attachmentImageSource(
    const QString &folder, const std::optional<QString> &imageId, const std::optional<QString> &imageType)
{
    if (!imageId || imageId->isEmpty())
        return {};
    const QString type = imageType.value_or(QString());
    // The type must bring its own dot: id "12" of "commodity" without a type ends in
    // "commodity/12.jpg", and a type ".png" makes it "12.png".
    return QStringLiteral("image://attachments/") + folder + QLatin1Char('/') + *imageId
        + (type.isEmpty() ? QStringLiteral(".jpg") : type);
}
