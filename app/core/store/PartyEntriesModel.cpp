#include "core/store/PartyEntriesModel.h"

#include "core/store/SignedInUser.h"

PartyEntriesModel::PartyEntriesModel(QObject *parent)
    : PartyEntriesModel(SignedInUser::registered(), parent)
{
}

PartyEntriesModel::PartyEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_user(std::move(user))
    , m_source(static_cast<RecordListModel<BookTransaction> *>(m_user->entries()))
{
    setSourceModel(m_source);
}

PartyEntriesModel::~PartyEntriesModel() = default;

void PartyEntriesModel::setPartyId(const QString &id)
{
    if (id == m_partyId)
        return;
    // Another party's entries are another list.
    beginResetModel();
    m_partyId = id;
    endResetModel();
    Q_EMIT partyIdChanged();
}

bool PartyEntriesModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto entry = m_source->recordAt(sourceRow);
    return entry && !m_partyId.isEmpty() && entry->accountParty == m_partyId;
}

std::shared_ptr<BookTransaction> PartyEntriesModel::recordAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_source->recordAt(mapToSource(index(row, 0)).row()) : nullptr;
}

QList<std::shared_ptr<BookTransaction>> PartyEntriesModel::records() const
{
    QList<std::shared_ptr<BookTransaction>> entries;
    const int rows = rowCount();
    entries.reserve(rows);
    for (int row = 0; row < rows; ++row)
        entries.append(recordAt(row));
    return entries;
}
