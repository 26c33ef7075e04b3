#pragma once

#include "core/format/JalaliDate.h"
#include "core/ui/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The period a party statement covers, as its sheet chooses it: the whole
// span of the party's entries, the last week, the last month, or two picked
// days. Made when the sheet opens, kept while it is open.
class ReportRange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList choices READ choices CONSTANT)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(QDateTime from READ from NOTIFY changed)
    Q_PROPERTY(QDateTime to READ to NOTIFY changed)
    Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
    Q_PROPERTY(QString toText READ toText NOTIFY changed)

public:
    enum Choice { all, lastWeek, lastMonth, picked };
    Q_ENUM(Choice)

    explicit ReportRange(QObject *parent = nullptr);
    ReportRange(std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    [[nodiscard]] static const QStringList &choices();
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] QDateTime from() const { return m_from; }
    [[nodiscard]] QDateTime to() const { return m_to; }
    [[nodiscard]] QString fromText() const;
    [[nodiscard]] QString toText() const;

    // Starts over on "all" with the oldest and newest entry's dates; an
    // invalid end (no entry has a date) stands for now.
    Q_INVOKABLE void start(const QDateTime &allFrom, const QDateTime &allTo);
    // A chip was tapped; `chosen` is whether it reports itself turned on.
    // Tapping the marked chip again recomputes its period up to the new now.
    Q_INVOKABLE void choose(int index, bool chosen);
    // A day picked on the date sheet marks "picked"; no order between the
    // two ends is enforced.
    Q_INVOKABLE void setStart(const JalaliDate &day);
    Q_INVOKABLE void setEnd(const JalaliDate &day);

    // 00:00 of the day seven days before `today`.
    [[nodiscard]] static QDateTime lastWeekStart(QDate today);
    // 00:00 of today's day number in the previous month; a day that month
    // lacks carries over into the following days (31 May gives 1 May), as
    // QDate::addMonths, which clamps, would not.
    [[nodiscard]] static QDateTime lastMonthStart(QDate today);

Q_SIGNALS:
    void changed();

private:
    void set(int selected, const QDateTime &from, const QDateTime &to);

    std::shared_ptr<Clock> m_clock;
    QDateTime m_allFrom;
    QDateTime m_allTo;
    int m_selected = all;
    QDateTime m_from;
    QDateTime m_to;
};
