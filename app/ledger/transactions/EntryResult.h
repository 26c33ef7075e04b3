#pragma once

#include "ledger/transactions/EntryList.h"

#include <QList>
#include <cstddef>
#include <iterator>
#include <numeric>

// A sort's or a search's result: rows of the list it was given, in the
// result's order. It copies no record (a result of a whole book would
// otherwise take a reference to each of its records, and give each back
// when the next result comes); read as a range, it is the records
// themselves.
class EntryResult {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::shared_ptr<BookTransaction>;
        using pointer = const value_type *;
        using reference = const value_type &;

        const_iterator() = default;
        const_iterator(const BookTransactionList *records, QList<int>::const_iterator row)
            : m_records(records)
            , m_row(row)
        {
        }
        reference operator*() const { return m_records->at(*m_row); }
        pointer operator->() const { return &**this; }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_row;
            return was;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }

    private:
        const BookTransactionList *m_records = nullptr;
        QList<int>::const_iterator m_row {};
    };

    EntryResult() = default;
    EntryResult(EntryList list, QList<int> rows)
        : m_list(std::move(list))
        , m_rows(std::move(rows))
    {
    }
    // Every row of `list`, in its order.
    static EntryResult whole(EntryList list)
    {
        QList<int> rows(list.size());
        std::iota(rows.begin(), rows.end(), 0);
        return { std::move(list), std::move(rows) };
    }

    [[nodiscard]] const EntryList &list() const { return m_list; }
    [[nodiscard]] const QList<int> &rows() const { return m_rows; }
    [[nodiscard]] qsizetype size() const { return m_rows.size(); }
    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    [[nodiscard]] const_iterator begin() const { return { &m_list.records(), m_rows.cbegin() }; }
    [[nodiscard]] const_iterator end() const { return { &m_list.records(), m_rows.cend() }; }

private:
    EntryList m_list;
    QList<int> m_rows;
};
