/*
 * Keeps in m_rows the source row numbers of the entries whose accountParty equals the chosen id,
 * in ascending order. That order lets placeOf search by halves, and each handler must leave it
 * intact. An insertion in the source first moves the later numbers on, then adds the new rows that
 * match. A removal takes two steps: the rows leave while the source still has them, and the later
 * numbers come down once they are gone.
 */
#include "core/store/PartyEntriesModel.h"

#include "core/store/SignedInUser.h"

#include <algorithm>

PartyEntriesModel::PartyEntriesModel(QObject *parent)
    : PartyEntriesModel(SignedInUser::registered(), parent)
{
}

PartyEntriesModel::PartyEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : OwnRowsModel(parent)
    , m_user(std::move(user))
    , m_source(static_cast<RecordListModel<BookTransaction> *>(m_user->entries()))
{
    // Nothing is read here: the party id is still empty, so no rows is the right answer until
    // setPartyId.
    followSource(m_source);
}

PartyEntriesModel::~PartyEntriesModel() = default;

void PartyEntriesModel::setPartyId(const QString &id)
{
    if (id == m_partyId)
        return;
    // Another party's entries are another list.
    beginResetModel();
    m_partyId = id;
    rebuild();
    endResetModel();
    Q_EMIT partyIdChanged();
}

QModelIndex PartyEntriesModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return {};
    // placeOf gives the next row shown when this one is not, hence the comparison. With m_rows {2,
    // 5, 9}, source row 6 gives place 2, which holds 9, so the result is invalid.
    const int place = placeOf(sourceIndex.row());
    if (place >= m_rows.size() || m_rows.at(place) != sourceIndex.row())
        return {};
    return createIndex(place, sourceIndex.column());
}

std::shared_ptr<BookTransaction> PartyEntriesModel::recordAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_source->recordAt(m_rows.at(row)) : nullptr;
}

QList<std::shared_ptr<BookTransaction>> PartyEntriesModel::records() const
{
    QList<std::shared_ptr<BookTransaction>> entries;
    entries.reserve(m_rows.size());
    for (const int row : m_rows)
        entries.append(m_source->recordAt(row));
    return entries;
}

bool PartyEntriesModel::isOfParty(int sourceRow) const
{
    const auto entry = m_source->recordAt(sourceRow);
    return entry && !m_partyId.isEmpty() && entry->accountParty == m_partyId;
}

int PartyEntriesModel::placeOf(int sourceRow) const
{
    return int(std::lower_bound(m_rows.cbegin(), m_rows.cend(), sourceRow) - m_rows.cbegin());
}

void PartyEntriesModel::rebuild()
{
    m_rows.clear();
    if (m_partyId.isEmpty())
        return;
    const int count = m_source->rowCount();
    for (int row = 0; row < count; ++row) {
        if (isOfParty(row))
            m_rows.append(row);
    }
}

void PartyEntriesModel::shift(int first, int by)
{
    for (int place = placeOf(first); place < m_rows.size(); ++place)
        m_rows[place] += by;
}

void PartyEntriesModel::sourceRowsInserted(int first, int last)
{
    // The rows after the new ones moved on; they are the same rows here.
    shift(first, last - first + 1);
    QList<int> ofParty;
    for (int row = first; row <= last; ++row) {
        if (isOfParty(row))
            ofParty.append(row);
    }
    if (ofParty.isEmpty())
        return;
    // Rows at or after first now lie beyond last, so the new ones go in as one run. With m_rows
    // {2, 5} and rows 3 to 4 inserted, the shift leaves {2, 7}, the place is 1, and two matches
    // give {2, 3, 4, 7}.
    const int at = placeOf(first);
    beginInsertRows({}, at, at + int(ofParty.size()) - 1);
    m_rows.insert(at, ofParty.size(), 0);
    std::ranges::copy(ofParty, m_rows.begin() + at);
    endInsertRows();
}

void PartyEntriesModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    const int from = placeOf(first);
    const int to = placeOf(last + 1);
    if (to <= from)
        return;
    beginRemoveRows({}, from, to - 1);
    m_rows.remove(from, to - from);
    endRemoveRows();
}

void PartyEntriesModel::sourceRowsRemoved(int first, int last)
{
    // With m_rows {2, 5, 9} and source rows 3 to 4 gone, the rows from 5 on move by -2, which
    // gives {2, 3, 7}.
    shift(last + 1, first - last - 1);
}

void PartyEntriesModel::sourceDataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // A changed row may have become the party's, or another party's.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Looked up anew for each row, since an earlier pass may have added or removed one. For a
        // row not shown it is also the place that keeps m_rows ascending.
        const int place = placeOf(row);
        const bool shown = place < m_rows.size() && m_rows.at(place) == row;
        const bool ofParty = isOfParty(row);
        if (shown && ofParty) {
            Q_EMIT dataChanged(index(place, 0), index(place, 0), roles);
        } else if (shown) {
            beginRemoveRows({}, place, place);
            m_rows.removeAt(place);
            endRemoveRows();
        } else if (ofParty) {
            beginInsertRows({}, place, place);
            m_rows.insert(place, row);
            endInsertRows();
        }
    }
}
