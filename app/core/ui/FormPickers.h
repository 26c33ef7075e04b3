#pragma once

#include "core/format/JalaliDate.h"
#include "core/ui/Clock.h"
#include "core/ui/TimeValue.h"

#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The date and time pickers of the entry forms, and the transfer kinds their
// menus offer. A form keeps one local date-time; these steps give it a new one.
class FormPickers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QStringList bankTransferTypes READ bankTransferTypes CONSTANT)

public:
    explicit FormPickers(QObject *parent = nullptr);
    FormPickers(std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    // The ten kinds in their fixed order; the chosen text is what is sent.
    [[nodiscard]] static const QStringList &bankTransferTypes();

    // The date sheet on today (never the form's own date), the current year
    // the last; `done` gets the picked jalaliDate or null.
    Q_INVOKABLE QObject *pickFormDate(QQuickItem *context, const QJSValue &done) const;
    // The time sheet on the form's hour and minute; `done` gets the picked
    // timeValue or null.
    Q_INVOKABLE static QObject *pickFormTime(
        QQuickItem *context, const QDateTime &form, const QJSValue &done);

    // The picked day with the form's hour and minute (midnight for a form
    // without a date), seconds zero.
    [[nodiscard]] static QDateTime applyPickedDate(const QDateTime &form, const JalaliDate &picked);
    // The form's day (today for a form without a date) with the picked hour
    // and minute, or with the clock's when the sheet returned nothing;
    // seconds zero.
    [[nodiscard]] QDateTime applyPickedTime(const QDateTime &form, std::optional<TimeValue> picked) const;

    // The same for QML: `picked` is a timeValue, or null/undefined for none.
    Q_INVOKABLE static QDateTime applyPickedDateValue(const QDateTime &form, const JalaliDate &picked);
    Q_INVOKABLE QDateTime applyPickedTimeValue(const QDateTime &form, const QVariant &picked) const;

private:
    std::shared_ptr<Clock> m_clock;
};
