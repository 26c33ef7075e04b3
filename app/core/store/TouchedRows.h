#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BankAccount.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"

#include <QList>
#include <memory>

// What one change of the store did to one of the user's lists, step by step
// in the order it was made, so that a model of the list can do the same to
// its rows. A step names rows of the list as it stood right when the step
// was made; consecutive steps of one kind on neighbouring rows are one step.
template <typename T>
class ListEdits {
public:
    using Record = std::shared_ptr<T>;
    struct Step {
        enum class Kind : quint8 { inserted, removed, changed };
        Kind kind = Kind::changed;
        qsizetype first = 0;
        // The rows inserted, removed (as they were) or changed (as they are).
        QList<Record> records;
        [[nodiscard]] qsizetype last() const { return first + records.size() - 1; }
    };

    // The list became another one (another book, a fresh load): a model
    // reads it whole. Steps before or after mean nothing then.
    void replace()
    {
        m_replaced = true;
        m_steps.clear();
    }
    void insert(qsizetype row, Record record)
    {
        if (m_replaced || row < 0)
            return;
        if (Step *last = lastOf(Step::Kind::inserted); last && row == last->first + last->records.size())
            last->records.append(std::move(record));
        else
            m_steps.append({ Step::Kind::inserted, row, { std::move(record) } });
    }
    void remove(qsizetype row, Record record)
    {
        if (m_replaced || row < 0)
            return;
        Step *last = lastOf(Step::Kind::removed);
        if (last && row == last->first) {
            last->records.append(std::move(record));
        } else if (last && row + 1 == last->first) {
            // Removals from the end of a run keep the rows before in place.
            last->first = row;
            last->records.prepend(std::move(record));
        } else {
            m_steps.append({ Step::Kind::removed, row, { std::move(record) } });
        }
    }
    void change(qsizetype row, Record record)
    {
        if (m_replaced || row < 0)
            return;
        // A row inserted since (changes move no row) is read as it is now.
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
            if (step->kind == Step::Kind::removed)
                break;
            if (step->kind == Step::Kind::inserted) {
                if (row >= step->first && row <= step->last()) {
                    step->records[row - step->first] = std::move(record);
                    return;
                }
                break;
            }
        }
        Step *last = lastOf(Step::Kind::changed);
        if (last && row >= last->first && row <= last->last()) {
            last->records[row - last->first] = std::move(record);
        } else if (last && row == last->first + last->records.size()) {
            last->records.append(std::move(record));
        } else if (last && row + 1 == last->first) {
            last->first = row;
            last->records.prepend(std::move(record));
        } else {
            m_steps.append({ Step::Kind::changed, row, { std::move(record) } });
        }
    }

    [[nodiscard]] bool replaced() const { return m_replaced; }
    [[nodiscard]] const QList<Step> &steps() const { return m_steps; }
    [[nodiscard]] bool isEmpty() const { return !m_replaced && m_steps.isEmpty(); }

private:
    Step *lastOf(typename Step::Kind kind)
    {
        return !m_steps.isEmpty() && m_steps.last().kind == kind ? &m_steps.last() : nullptr;
    }

    bool m_replaced = false;
    QList<Step> m_steps;
};

// The rows of the signed-in user's lists that one state of the store
// touched. `owner` is the object the event changed (the user, or the
// warehouse for the goods events): a holder of another user follows none of
// it.
struct TouchedRows {
    const void *owner = nullptr;
    ListEdits<Book> books;
    ListEdits<AccountParty> parties; // the active book's
    ListEdits<BookTransaction> entries; // the active book's
    ListEdits<BankAccount> bankAccounts;
    ListEdits<Commodity> commodities;

    // Another active book: its parties and entries are other lists.
    void activeBookReplaced()
    {
        parties.replace();
        entries.replace();
    }
};
