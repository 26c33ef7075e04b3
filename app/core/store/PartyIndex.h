#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Book.h"

#include <QHash>
#include <QString>
#include <memory>

// Finds a party of a book by id without walking the whole list. The index is
// only a hint: a position is used when the party there still has the id, and
// the index is built again from the list when it misses or points wrong, so
// any change of the list by anyone is followed.
class PartyIndex {
public:
    struct Found {
        qsizetype row = -1;
        std::shared_ptr<AccountParty> party;
        explicit operator bool() const { return party != nullptr; }
    };

    std::shared_ptr<AccountParty> find(const Book &book, const QString &id)
    {
        return findRow(book, id).party;
    }

    // The party and its row in the book's list.
    Found findRow(const Book &book, const QString &id)
    {
        if (m_book != &book)
            rebuild(book);
        if (auto found = lookup(book, id))
            return found;
        rebuild(book);
        return lookup(book, id);
    }

private:
    Found lookup(const Book &book, const QString &id) const
    {
        const auto at = m_positions.constFind(id);
        if (at == m_positions.cend() || *at >= book.parties.size())
            return {};
        const auto &party = book.parties.at(*at);
        return party && party->id == id ? Found { *at, party } : Found {};
    }

    void rebuild(const Book &book)
    {
        m_book = &book;
        m_positions.clear();
        m_positions.reserve(book.parties.size());
        // The first party with an id wins, as a walk from the front finds it.
        for (qsizetype i = book.parties.size() - 1; i >= 0; --i) {
            if (const auto &party = book.parties.at(i))
                m_positions.insert(party->id, i);
        }
    }

    const Book *m_book = nullptr;
    QHash<QString, qsizetype> m_positions;
};
