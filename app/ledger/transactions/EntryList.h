#pragma once

#include "core/records/BookTransaction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A list of entries as the page's sorts and searches read it: the records,
// and what they read from each record, worked out at the first query that
// needs it and kept for every later query of the same list (a book of 100k
// entries is sorted and searched many times between two of its changes).
// What a search reads can also be read ahead, a slice at a time, so that
// the first search finds it ready. Copies share all of it; a page keeps one
// for as long as its list stays the same. Used on one thread.
class EntryList {
public:
    // What a search or a filter reads of each row, side by side: reading
    // them from the records would fetch every record from memory. A party
    // is a number: the parties' ids in the order the list first names them.
    struct Fields {
        static constexpr QChar separator = QChar(0);

        QList<qint64> costs;
        // Which characters each row's cost is written with: bit d for the
        // digit d, bit 10 for a minus. A search for one of them, the first
        // key a user types, writes no cost.
        QList<quint16> costCharacters;
        // Every row's description (empty where the entry has none), one
        // after another, each followed by `separator`: a search reads them
        // in one pass, not a string of its own per row.
        QString descriptionText;
        // Where each row's description ends in it (at its separator).
        QList<qsizetype> descriptionEnds;
        QList<bool> income;
        QList<bool> lines;
        QList<int> partyOf;
        QHash<QString, int> partyNumbers;
    };

    // A list read for this query alone, or kept by a page.
    EntryList(BookTransactionList records = {}); // NOLINT(google-explicit-constructor): a list is one

    [[nodiscard]] const BookTransactionList &records() const { return m_data->records; }
    [[nodiscard]] qsizetype size() const { return m_data->records.size(); }
    // Each row's cost with the row, lowest cost first, equal costs in the
    // list's order.
    [[nodiscard]] const std::vector<std::pair<qint64, int>> &byCost() const;
    // Every row's, read now where they were not read ahead.
    [[nodiscard]] const Fields &fields() const;
    // Reads the fields of the rows not read yet, for about `budget`: a
    // slice that leaves the thread to a frame. Whether every row's are read.
    bool readFieldsAhead(std::chrono::nanoseconds budget) const;
    [[nodiscard]] bool hasFields() const { return m_data->fieldsRead == size(); }
    // A copy of this very list (not only of the same records): its rows are
    // this list's rows.
    [[nodiscard]] bool isSameAs(const EntryList &other) const { return m_data == other.m_data; }

private:
    struct Data {
        BookTransactionList records;
        std::optional<std::vector<std::pair<qint64, int>>> byCost;
        // The fields of the rows before `fieldsRead`.
        Fields fields;
        qsizetype fieldsRead = 0;
    };
    // Reads the fields of the rows up to `end`.
    void readFields(qsizetype end) const;
    std::shared_ptr<Data> m_data;
};
