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
    // Whether a record shows: every record without a result.
    [[nodiscard]] bool keeps(const QString &id) const { return !m_active || m_rank.contains(id); }
    // Whether `a` comes before `b` in the result; none without one.
    [[nodiscard]] std::optional<bool> before(const QString &a, const QString &b) const
    {
        if (!m_active)
            return std::nullopt;
        return m_rank.value(a, -1) < m_rank.value(b, -1);
    }

private:
    QHash<QString, int> m_rank;
    bool m_active = false;
};
