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
    // The records kept are let go of with the next result: a page's list
    // shown whole again after a change of the store does so within that
    // change's frame, where a whole book's ids are too many to free.
    void clear() { m_active = false; }

    [[nodiscard]] bool active() const { return m_active; }
    // The place of a record in the result; -1 for one it did not keep, and
    // for every record without a result.
    [[nodiscard]] int rankOf(const QString &id) const { return m_active ? m_rank.value(id, -1) : -1; }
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
