#pragma once

#include "core/store/ResultOrder.h"
#include "core/store/StoreListModel.h"

#include <QHash>
#include <QList>
#include <memory>

// The last result a page's view showed over a store list, kept while the
// store changes the list under it: the result's records in its order, found
// in the list again by record, or by id where the store put another copy in
// a record's place.
template <typename T>
class KeptResult {
public:
    using Records = QList<std::shared_ptr<T>>;

    void set(Records records)
    {
        m_records = std::move(records);
        m_ranksMade = false;
    }

    // The list's rows of the result, in its order, each with its rank; a
    // record the list no longer holds is left out, and the first place of a
    // record in the result is its place. `count`: the list's rows.
    struct Rows {
        QList<int> rows;
        QList<int> ranks;
    };
    [[nodiscard]] Rows rowsIn(const RecordSource<T> &list, int count) const
    {
        QHash<const T *, int> rowOf;
        rowOf.reserve(count);
        for (int row = 0; row < count; ++row)
            rowOf.insert(list.recordAt(row).get(), row);
        QHash<QString, int> rowOfId;
        QList<bool> taken(count, false);
        Rows found;
        found.rows.reserve(m_records.size());
        found.ranks.reserve(m_records.size());
        for (qsizetype rank = 0; rank < m_records.size(); ++rank) {
            const auto &record = m_records.at(rank);
            if (!record)
                continue;
            int row = rowOf.value(record.get(), -1);
            if (row < 0) {
                if (rowOfId.isEmpty()) {
                    for (int r = 0; r < count; ++r) {
                        if (const auto held = list.recordAt(r))
                            rowOfId.insert(held->id, r);
                    }
                }
                row = rowOfId.value(record->id, -1);
            }
            if (row < 0 || taken.at(row))
                continue;
            taken[row] = true;
            found.rows.append(row);
            found.ranks.append(int(rank));
        }
        return found;
    }

    // A record's place in the result, by id; -1 for one it left out. The
    // places are made at the first question after a new result: a result
    // is asked only when the store brings a row while it is shown.
    [[nodiscard]] int rankOf(const T &record) const
    {
        if (!m_ranksMade) {
            m_ranks.set(m_records);
            m_ranksMade = true;
        }
        return m_ranks.rankOf(record.id);
    }

private:
    Records m_records;
    mutable ResultOrder m_ranks;
    mutable bool m_ranksMade = false;
};
