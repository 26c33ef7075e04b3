#include "ledger/transactions/EntryList.h"

#include <algorithm>

EntryList::EntryList(BookTransactionList records)
    : m_data(std::make_shared<Data>(Data { std::move(records), std::nullopt, std::nullopt }))
{
}

const std::vector<std::pair<qint64, int>> &EntryList::byCost() const
{
    if (!m_data->byCost) {
        // The costs read once into a list of their own and sorted there: a
        // sort through the records' pointers would fetch two records from
        // memory for every comparison. The row breaks ties.
        std::vector<std::pair<qint64, int>> order;
        const BookTransactionList &records = m_data->records;
        order.reserve(size_t(records.size()));
        for (qsizetype row = 0; row < records.size(); ++row)
            order.emplace_back(records.at(row)->cost, int(row));
        std::ranges::sort(order);
        m_data->byCost = std::move(order);
    }
    return *m_data->byCost;
}

const EntryList::Parties &EntryList::parties() const
{
    if (!m_data->parties) {
        Parties parties;
        const BookTransactionList &records = m_data->records;
        parties.ofRow.reserve(records.size());
        for (const auto &entry : records) {
            const auto known = parties.numberOf.constFind(entry->accountParty);
            if (known != parties.numberOf.cend()) {
                parties.ofRow.append(*known);
            } else {
                const int number = int(parties.numberOf.size());
                parties.numberOf.insert(entry->accountParty, number);
                parties.ofRow.append(number);
            }
        }
        m_data->parties = std::move(parties);
    }
    return *m_data->parties;
}
