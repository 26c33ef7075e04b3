#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QObject>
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

// A view's sort key of each row of its source, read once before the view
// filters and sorts the whole list again: one read per row, not two per
// comparison. Any change of the source's rows drops them, and the view
// reads a row's key as it asks for it until it fills them again.
class RowKeys {
public:
    // Must come before the view itself follows `source`, so that the keys
    // are gone before the view compares a changed row.
    void watch(const QAbstractItemModel *source, QObject *context)
    {
        const auto drop = [this] { m_keys.clear(); };
        using Model = QAbstractItemModel;
        m_watching = {
            QObject::connect(source, &Model::rowsAboutToBeInserted, context, drop),
            QObject::connect(source, &Model::rowsAboutToBeRemoved, context, drop),
            QObject::connect(source, &Model::rowsAboutToBeMoved, context, drop),
            QObject::connect(source, &Model::layoutAboutToBeChanged, context, drop),
            QObject::connect(source, &Model::modelAboutToBeReset, context, drop),
            QObject::connect(source, &Model::dataChanged, context, drop),
        };
    }
    void unwatch()
    {
        for (const auto &connection : std::as_const(m_watching))
            QObject::disconnect(connection);
        m_watching.clear();
        m_keys.clear();
    }

    // The keys of the source's `rows` rows, as `keyOf(row)` reads them.
    template <typename KeyOf>
    void fill(int rows, KeyOf keyOf)
    {
        m_keys.resize(rows);
        for (int row = 0; row < rows; ++row)
            m_keys[row] = keyOf(row);
    }
    template <typename KeyOf>
    [[nodiscard]] qint64 at(int row, KeyOf keyOf) const
    {
        return row >= 0 && row < m_keys.size() ? m_keys.at(row) : keyOf(row);
    }

private:
    QList<qint64> m_keys;
    QList<QMetaObject::Connection> m_watching;
};
