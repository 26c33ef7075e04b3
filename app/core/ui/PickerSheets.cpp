/*
 * Opens the date and time sheets by giving Ui::openDialog a QML file name and the sheet's starting
 * properties. The two openers without a start value read the current clock at each call and pass
 * on to the variants that take one, which FormPickers calls directly. The picked value arrives
 * through `done`; the returned object is the sheet.
 */
#include "core/ui/PickerSheets.h"

#include "core/ui/Clock.h"
#include "core/ui/Ui.h"

PickerSheets::PickerSheets(QObject *parent)
    : QObject(parent)
{
}

QObject *PickerSheets::openJalaliDateSheet(QQuickItem *context, const QJSValue &done)
{
    const JalaliDate today = JalaliDate::fromGregorian(currentClock()->now().date());
    return openDateSheetOn(context, today, today.year, done);
}

QObject *PickerSheets::openTimeSheet(QQuickItem *context, const QJSValue &done)
{
    const QTime now = currentClock()->now().time();
    return openTimeSheetOn(context, { now.hour(), now.minute() }, done);
}

QObject *PickerSheets::openDateSheetOn(
    QQuickItem *context, const JalaliDate &initial, int lastYear, const QJSValue &done)
{
    // The keys are the names of the sheet's QML properties, so renaming one there means renaming
    // it here.
    return Ui::openDialog(context, QStringLiteral("JalaliDateSheet.qml"),
        { { QStringLiteral("initialDate"), QVariant::fromValue(initial) },
            { QStringLiteral("lastYear"), lastYear },
            { QStringLiteral("done"), QVariant::fromValue(done) } });
}

QObject *PickerSheets::openTimeSheetOn(QQuickItem *context, const TimeValue &initial, const QJSValue &done)
{
    return Ui::openDialog(context, QStringLiteral("TimeSheet.qml"),
        { { QStringLiteral("initialTime"), QVariant::fromValue(initial) },
            { QStringLiteral("done"), QVariant::fromValue(done) } });
}
