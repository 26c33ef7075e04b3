#pragma once

#include "core/format/JalaliDate.h"
#include "core/ui/TimeValue.h"

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Opens the date sheet and the time sheet over the screen of `context`. Each
// calls `done` once when it closes: with the picked jalaliDate or timeValue,
// or with null when it was closed without confirming (its close button, the
// back action, Escape). The sheet is returned for tests, null when it could
// not be opened.
class PickerSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PickerSheets(QObject *parent = nullptr);

    // On today, the current Jalali year being the last one offered.
    Q_INVOKABLE static QObject *openJalaliDateSheet(QQuickItem *context, const QJSValue &done);
    // On the current hour and minute.
    Q_INVOKABLE static QObject *openTimeSheet(QQuickItem *context, const QJSValue &done);

    Q_INVOKABLE static QObject *openDateSheetOn(
        QQuickItem *context, const JalaliDate &initial, int lastYear, const QJSValue &done);
    Q_INVOKABLE static QObject *openTimeSheetOn(
        QQuickItem *context, const TimeValue &initial, const QJSValue &done);
};
