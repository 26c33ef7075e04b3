#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// What a page's view of a list keeps of the last search, sort or filter:
// which records it kept, by id, and in what order. Without a result the
// view shows the whole list.
class ResultOrder {
public:
    template <typename T>
    void set(const QList<std::shared_ptr<T>> &records)
    {
        m_rank.clear();
        m_rank.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records.at(i) && !m_rank.contains(records.at(i)->id))
                m_rank.insert(records.at(i)->id, int(i));
        }
        m_active = true;
    }
    void clear()
    {
        m_rank.clear();
        m_active = false;
    }

    [[nodiscard]] bool active() const { return m_active; }
    // The place of a record in the result; -1 for one it did not keep, and
    // for every record without a result.
    [[nodiscard]] int rankOf(const QString &id) const { return m_rank.value(id, -1); }
    // For a short list, whose view looks records up as it compares them.
    [[nodiscard]] bool keeps(const QString &id) const { return !m_active || m_rank.contains(id); }
    // Whether `a` comes before `b` in the result; none without one.
    [[nodiscard]] std::optional<bool> before(const QString &a, const QString &b) const
    {
        if (!m_active)
            return std::nullopt;
        return rankOf(a) < rankOf(b);
    }

private:
    QHash<QString, int> m_rank;
    bool m_active = false;
};

// How a view of a flat list goes from the rows it shows to others (each a
// list of the source's rows, in their order) and keeps the items of the
// rows it shows. A view told of a layout change with a sort hint keeps its
// items and only reads their rows again, but it keeps its count of rows
// too: the rows that come or go are first made a run at the end, the one
// place where they cost a view nothing but their own items.
struct RowsChange {
    enum class Run {
        // The same count: one layout change.
        none,
        // A layout change to `interim`, then the run at its end removed.
        removedAtEnd,
        // A run inserted at the end, `interim` shown, then a layout change.
        insertedAtEnd,
    };
    Run run = Run::none;
    QList<int> interim;

    // `sourceRows`: how many rows the source has; every row of `shown` and
    // `next` is one of them, once.
    static RowsChange between(const QList<int> &shown, const QList<int> &next, int sourceRows)
    {
        RowsChange change;
        if (next.size() == shown.size())
            return change;
        const bool fewer = next.size() < shown.size();
        // The rows to take the run from: those shown now that `next` leaves
        // out, or those of `next` not shown now.
        const QList<int> &to = fewer ? shown : next;
        const QList<int> &other = fewer ? next : shown;
        QList<bool> inOther(sourceRows, false);
        for (const int row : other)
            inOther[row] = true;
        change.interim = other;
        change.interim.reserve(to.size());
        for (const int row : to) {
            if (change.interim.size() == to.size())
                break;
            if (!inOther.at(row))
                change.interim.append(row);
        }
        change.run = fewer ? Run::removedAtEnd : Run::insertedAtEnd;
        return change;
    }
};
