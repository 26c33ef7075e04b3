/*
 * Builds the fixed content of the intro and the tutorials as lists of gadget values for QML. Each
 * call makes a new list with the same content, which is what the CONSTANT properties rely on.
 */
#include "core/intro/Tutorials.h"

#include <QVariant>

namespace {

// Wrapping each target in a QVariant lets one QVariantList carry the structs, whose properties QML
// reads through Q_GADGET. The order of the steps is kept.
QVariantList listOf(std::initializer_list<CoachMarkTarget> targets)
{
    QVariantList list;
    for (const auto &target : targets)
        list << QVariant::fromValue(target);
    return list;
}

} // namespace

QVariantList Tutorials::introPages()
{
    const QString pictures = QStringLiteral("qrc:/assets/images/");
    // The values fill IntroPage by position: title, body, background, text color, picture.
    // Reordering its fields would need the same change here.
    const std::initializer_list<IntroPage> pages {
        { QStringLiteral("حسابداری"), QStringLiteral("!آسانتر از همیشه"), QColor(0x09, 0x2A, 0x5A), Qt::white,
            pictures + QStringLiteral("on1.svg") },
        { QStringLiteral("محرمانگی اطلاعات"),
            QStringLiteral("اطلاعات حسابداری شما، فقط با شماره همراه شما قابل\u200Cبازیابی است"),
            QColor(0x1C, 0xAF, 0x75), Qt::black, pictures + QStringLiteral("on2.svg") },
        { QStringLiteral("ذخیره روی فضای ابری"),
            QStringLiteral("دسترسی همیشگی به اطلاعات\nبدون نیاز به پشتیبان گیری"), QColor(0xCD, 0xD1, 0xBB),
            Qt::black, pictures + QStringLiteral("on3.svg") },
    };
    QVariantList list;
    for (const auto &page : pages)
        list << QVariant::fromValue(page);
    return list;
}

QVariantList Tutorials::menuTutorialTargets()
{
    // The key must equal the element's objectName letter for letter, so keep its spelling in step
    // with the QML side.
    return listOf({ { QStringLiteral("keyAppDarawer"), true,
        QStringLiteral("برای دسترسی به تمامی امکانات از منو برنامه استفاده کنید") } });
}

QVariantList Tutorials::partiesTutorialTargets()
{
    // The first three steps highlight a rounded rectangle, the last one a circle.
    return listOf({
        { QStringLiteral("bookStatusKey"), false,
            QStringLiteral("در این قسمت وضعیت کلی دفترحساب نمایش داده میشود.") },
        { QStringLiteral("dateFilterKey"), false,
            QStringLiteral(
                "با استفاده از این گزینه ها میتوانید مشخص کنید وضعیت دفترحساب در چه زمانی نمایش داده شود.") },
        { QStringLiteral("seprateStatusKey"), false,
            QStringLiteral("برای مشاهده وضعیت دفترحساب به تفکیک میزان طلب و بدهی اینجا بزنید.") },
        { QStringLiteral("sortKey"), true, QStringLiteral("برای مرتب سازی لیست اینجا بزنید.") },
    });
}
