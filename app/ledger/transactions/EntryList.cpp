#include "ledger/transactions/EntryList.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace {

quint16 charactersOf(qint64 cost)
{
    quint16 characters = cost < 0 ? quint16(1U << 10) : quint16(0);
    // The digits of the magnitude, without overflow at the lowest value.
    auto magnitude = cost < 0 ? quint64(0) - quint64(cost) : quint64(cost);
    do {
        characters |= quint16(1U << (magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return characters;
}

} // namespace

EntryList::EntryList(BookTransactionList records)
    : m_data(std::make_shared<Data>(Data { std::move(records), std::nullopt, {}, 0 }))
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

const EntryList::Fields &EntryList::fields() const
{
    readFields(size());
    return m_data->fields;
}

bool EntryList::readFieldsAhead(std::chrono::nanoseconds budget) const
{
    // A slice is some rows at a time: the clock is read between them, not
    // for each row.
    constexpr qsizetype rowsBetweenLooks = 1024;
    const QDeadlineTimer deadline(budget, Qt::PreciseTimer);
    while (!hasFields()) {
        readFields(std::min(size(), m_data->fieldsRead + rowsBetweenLooks));
        if (deadline.hasExpired())
            break;
    }
    return hasFields();
}

void EntryList::readFields(qsizetype end) const
{
    Fields &fields = m_data->fields;
    const BookTransactionList &records = m_data->records;
    if (m_data->fieldsRead == 0 && end > 0) {
        fields.costs.reserve(records.size());
        fields.descriptionEnds.reserve(records.size());
        fields.income.reserve(records.size());
        fields.lines.reserve(records.size());
        fields.partyOf.reserve(records.size());
        fields.costCharacters.reserve(records.size());
    }
    for (qsizetype row = m_data->fieldsRead; row < end; ++row) {
        const BookTransaction &entry = *records.at(row);
        fields.costs.append(entry.cost);
        fields.costCharacters.append(charactersOf(entry.cost));
        if (entry.description)
            fields.descriptionText.append(*entry.description);
        fields.descriptionEnds.append(fields.descriptionText.size());
        fields.descriptionText.append(Fields::separator);
        fields.income.append(entry.ioType == BookTransActionType::income);
        fields.lines.append(entry.hasCommodities());
        const auto known = fields.partyNumbers.constFind(entry.accountParty);
        if (known != fields.partyNumbers.cend()) {
            fields.partyOf.append(*known);
        } else {
            const int number = int(fields.partyNumbers.size());
            fields.partyNumbers.insert(entry.accountParty, number);
            fields.partyOf.append(number);
        }
    }
    m_data->fieldsRead = std::max(m_data->fieldsRead, end);
}
