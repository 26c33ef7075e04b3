#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <ranges>
#include <type_traits>

// The ids of records in their order, for comparing a list with the one a
// test expects: records held by pointer (the store's lists) or by value; a
// bank notice's id is its message id.
template <std::ranges::range Records>
auto idsOf(const Records &records)
{
    const auto idOf = [](const auto &record) {
        if constexpr (requires { record->id; })
            return record->id;
        else if constexpr (requires { record.smsId; })
            return record.smsId;
        else
            return record.id;
    };
    QList<std::invoke_result_t<decltype(idOf), std::ranges::range_reference_t<const Records>>> ids;
    for (const auto &record : records)
        ids.append(idOf(record));
    return ids;
}

// The ids a store list model shows, row by row: its record's own id role.
inline QStringList idsOf(const QAbstractItemModel &model)
{
    static const QList<QByteArray> ownIds { "bookId", "partyId", "entryId", "accountId", "commodityId" };
    const auto roles = model.roleNames();
    int idRole = -1;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        if (ownIds.contains(it.value()))
            idRole = it.key();
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row, 0), idRole).toString();
    return ids;
}
