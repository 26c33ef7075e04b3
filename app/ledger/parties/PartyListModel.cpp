#include "ledger/parties/PartyListModel.h"

#include "core/records/Money.h"
#include "core/store/SignedInUser.h"

#include <algorithm>
#include <limits>

namespace {

// The amount a row shows, in the book's currency: the difference of the
// Rial sums, or of the two Toman copies in a Toman book.
qint64 shownAmount(const AccountParty &party, BookCurrency currency)
{
    const bool toman = currency == BookCurrency::toman;
    const qint64 debt = toman ? tomanOf(party.debtSum) : party.debtSum;
    const qint64 claim = toman ? tomanOf(party.claimSum) : party.claimSum;
    switch (party.status) {
    case AccountPartyStatus::debtor:
        return debt - claim;
    case AccountPartyStatus::creditor:
        return claim - debt;
    case AccountPartyStatus::clear:
        break;
    }
    return 0;
}

} // namespace

int PartyListModel::Ordered::placeFor(qint64 key) const
{
    return int(std::upper_bound(keys.cbegin(), keys.cend(), key) - keys.cbegin());
}

void PartyListModel::Ordered::insert(int at, int row, qint64 key)
{
    rows.insert(at, row);
    keys.insert(at, key);
}

void PartyListModel::Ordered::removeAt(int at)
{
    rows.removeAt(at);
    keys.removeAt(at);
}

void PartyListModel::Ordered::move(int from, int to, qint64 key)
{
    rows.move(from, to);
    keys.move(from, to);
    keys[to] = key;
}

void PartyListModel::Ordered::shift(int first, int by)
{
    for (int &row : rows) {
        if (row >= first)
            row += by;
    }
}

void PartyListModel::Ordered::clear()
{
    rows.clear();
    keys.clear();
}

PartyListModel::PartyListModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : PlacedRowsModel(parent)
    , m_user(std::move(user))
    , m_source(static_cast<RecordListModel<AccountParty> *>(m_user->parties()))
    , m_amountRole(Qt::UserRole + 1 + int(m_source->roleNames().size()))
    , m_currency(m_user->activeBookCurrencyKind())
{
    // The rows come in this model's own order, and it follows the source
    // below.
    followSource(m_source);
    rebuild();
    connect(m_user.get(), &SignedInUser::activeBookChanged, this, &PartyListModel::followCurrency);
}

PartyListModel::~PartyListModel() = default;

QVariant PartyListModel::data(const QModelIndex &index, int role) const
{
    if (role != m_amountRole)
        return ShownRowsModel::data(index, role);
    const auto party = recordAt(index.row());
    return party && index.isValid() ? QVariant(shownAmount(*party, m_currency)) : QVariant();
}

QHash<int, QByteArray> PartyListModel::roleNames() const
{
    QHash<int, QByteArray> names = m_source->roleNames();
    names.insert(m_amountRole, "amount");
    return names;
}

void PartyListModel::show(const AccountPartyList &rows)
{
    // The records are the list's own, as the controller had them from it:
    // found by record, with no text compared.
    m_result.set(rows);
    m_showsResult = true;
    m_resultOrder = resultOf();
    moveTo(m_resultOrder.rows);
}

void PartyListModel::showWholeList()
{
    if (!m_showsResult)
        return;
    // The result's records are let go of with the next result: a whole
    // book's parties are too many to let go of within a change's frame.
    m_showsResult = false;
    m_resultOrder.clear();
    moveTo(m_whole.rows);
}

AccountPartyList PartyListModel::parties() const
{
    AccountPartyList parties;
    parties.reserve(m_rows.size());
    for (const int row : m_rows)
        parties.append(m_source->recordAt(row));
    return parties;
}

AccountPartyList PartyListModel::wholeList() const
{
    AccountPartyList parties;
    parties.reserve(m_whole.rows.size());
    for (const int row : m_whole.rows)
        parties.append(m_source->recordAt(row));
    return parties;
}

std::shared_ptr<AccountParty> PartyListModel::recordAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_source->recordAt(m_rows.at(row)) : nullptr;
}

qint64 PartyListModel::wholeKey(int sourceRow) const
{
    const auto party = m_source->recordAt(sourceRow);
    if (!party || !party->updatedAt.isValid())
        return std::numeric_limits<qint64>::max();
    return -party->updatedAt.toMSecsSinceEpoch();
}

int PartyListModel::resultRank(int sourceRow) const
{
    const auto party = m_source->recordAt(sourceRow);
    return party && m_showsResult ? m_result.rankOf(*party) : -1;
}

PartyListModel::Ordered PartyListModel::resultOf() const
{
    auto [rows, ranks] = m_result.rowsIn(*m_source, m_source->rowCount());
    Ordered order;
    order.rows = std::move(rows);
    order.keys.reserve(ranks.size());
    for (const int rank : std::as_const(ranks))
        order.keys.append(rank);
    return order;
}

void PartyListModel::rebuild()
{
    const int count = m_source->rowCount();
    QList<std::pair<qint64, int>> keyed;
    keyed.reserve(count);
    for (int row = 0; row < count; ++row) {
        if (m_source->recordAt(row))
            keyed.append({ wholeKey(row), row });
    }
    // Equal updates as the store holds them.
    std::ranges::sort(keyed);
    m_whole.clear();
    m_whole.rows.reserve(keyed.size());
    m_whole.keys.reserve(keyed.size());
    for (const auto &[key, row] : std::as_const(keyed)) {
        m_whole.rows.append(row);
        m_whole.keys.append(key);
    }
    m_resultOrder = m_showsResult ? resultOf() : Ordered {};
    setShown(shownOrder().rows);
}

void PartyListModel::moveShown(int from, int to)
{
    // Only the rows between the two places change their places: a whole
    // book's parties are too many to place again at each change.
    m_rows.move(from, to);
    for (int place = std::min(from, to); place <= std::max(from, to); ++place)
        m_places[m_rows.at(place)] = place;
}

void PartyListModel::sourceRowsInserted(int first, int last)
{
    const int count = last - first + 1;
    if (count > 1) {
        // A list put in the place of another.
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    // The rows the source moved on are the same rows shown; a view reads
    // them as the new row is announced.
    m_whole.shift(first, count);
    m_resultOrder.shift(first, count);
    setShown(shownOrder().rows);
    for (int row = first; row <= last; ++row) {
        if (!m_source->recordAt(row))
            continue;
        const qint64 key = wholeKey(row);
        if (!m_showsResult) {
            const int at = m_whole.placeFor(key);
            beginInsertRows({}, at, at);
            m_whole.insert(at, row, key);
            setShown(m_whole.rows);
            endInsertRows();
            continue;
        }
        m_whole.insert(m_whole.placeFor(key), row, key);
        // A party of the result that the store put back.
        if (const int rank = resultRank(row); rank >= 0) {
            const int at = m_resultOrder.placeFor(rank);
            beginInsertRows({}, at, at);
            m_resultOrder.insert(at, row, rank);
            setShown(m_resultOrder.rows);
            endInsertRows();
        }
    }
}

void PartyListModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    if (last > first) {
        m_resetting = true;
        beginResetModel();
        return;
    }
    // One row: it goes from both orders, the views told of the one shown.
    const int wholeAt = int(m_whole.rows.indexOf(first));
    const int resultAt = int(m_resultOrder.rows.indexOf(first));
    const int shownAt = m_places.value(first, -1);
    if (shownAt >= 0)
        beginRemoveRows({}, shownAt, shownAt);
    if (wholeAt >= 0)
        m_whole.removeAt(wholeAt);
    if (resultAt >= 0)
        m_resultOrder.removeAt(resultAt);
    setShown(shownOrder().rows);
    if (shownAt >= 0)
        endRemoveRows();
}

void PartyListModel::sourceRowsRemoved(int first, int last)
{
    if (m_resetting) {
        m_resetting = false;
        rebuild();
        endResetModel();
        return;
    }
    m_whole.shift(last + 1, first - last - 1);
    m_resultOrder.shift(last + 1, first - last - 1);
    setShown(shownOrder().rows);
}

void PartyListModel::sourceDataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    const int first = topLeft.row();
    const int last = bottomRight.row();
    // A party's update may have changed: its place in the whole list.
    QList<int> wholeAt;
    if (last > first) {
        wholeAt.fill(-1, m_source->rowCount());
        for (qsizetype at = 0; at < m_whole.rows.size(); ++at)
            wholeAt[m_whole.rows.at(at)] = int(at);
    }
    QList<int> moved;
    for (int row = first; row <= last; ++row) {
        const int at = last > first ? wholeAt.value(row, -1) : int(m_whole.rows.indexOf(row));
        if (at >= 0 && m_whole.keys.at(at) != wholeKey(row))
            moved.append(row);
    }
    const bool wholeShown = !m_showsResult;
    if (moved.size() == 1) {
        const int row = moved.constFirst();
        const int from = int(m_whole.rows.indexOf(row));
        const qint64 key = wholeKey(row);
        // Its place among the others: the row itself, still at its old
        // place, is not counted.
        const int after = m_whole.placeFor(key);
        const int to = from < after ? after - 1 : after;
        if (to == from) {
            m_whole.keys[from] = key;
        } else {
            // A move's destination is counted before the row leaves.
            if (wholeShown)
                beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            m_whole.move(from, to, key);
            if (wholeShown) {
                moveShown(from, to);
                endMoveRows();
            }
        }
    } else if (!moved.isEmpty()) {
        if (wholeShown)
            changeLayout([this] { rebuild(); });
        else
            rebuild();
    }
    // The rows shown among those changed, the amount with them.
    const auto places = shownPlaces(first, last);
    if (!places)
        return;
    QList<int> changedRoles = roles;
    if (!changedRoles.isEmpty())
        changedRoles.append(m_amountRole);
    Q_EMIT dataChanged(index(places->first, 0), index(places->second, 0), changedRoles);
}

void PartyListModel::followCurrency()
{
    const BookCurrency currency = m_user->activeBookCurrencyKind();
    if (currency == m_currency)
        return;
    m_currency = currency;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), { m_amountRole });
}
