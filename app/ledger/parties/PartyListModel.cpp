#include "ledger/parties/PartyListModel.h"

#include "core/records/Money.h"
#include "core/store/SignedInUser.h"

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

PartyListModel::PartyListModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_user(std::move(user))
    , m_source(static_cast<RecordListModel<AccountParty> *>(m_user->parties()))
    , m_amountRole(Qt::UserRole + 1 + int(m_source->roleNames().size()))
    , m_currency(m_user->activeBookCurrencyKind())
{
    m_keys.watch(m_source, this);
    setSourceModel(m_source);
    sort(0);
    connect(m_user.get(), &SignedInUser::activeBookChanged, this, &PartyListModel::followCurrency);
}

PartyListModel::~PartyListModel() = default;

QVariant PartyListModel::data(const QModelIndex &index, int role) const
{
    if (role != m_amountRole)
        return QSortFilterProxyModel::data(index, role);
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
    m_result.set(rows);
    sortAgain();
}

void PartyListModel::showWholeList()
{
    if (!m_result.active())
        return;
    m_result.clear();
    sortAgain();
}

void PartyListModel::sortAgain()
{
    m_keys.fill(m_source->rowCount(), [this](int row) { return keyOf(row); });
    invalidate();
}

qint64 PartyListModel::keyOf(int sourceRow) const
{
    const auto party = m_source->recordAt(sourceRow);
    if (!party)
        return -1;
    if (m_result.active())
        return m_result.rankOf(party->id);
    // Latest update first; a party never updated last.
    const QDateTime &updated = party->updatedAt;
    return updated.isValid() ? -updated.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
}

AccountPartyList PartyListModel::parties() const
{
    AccountPartyList parties;
    const int rows = rowCount();
    parties.reserve(rows);
    for (int row = 0; row < rows; ++row)
        parties.append(recordAt(row));
    return parties;
}

std::shared_ptr<AccountParty> PartyListModel::recordAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_source->recordAt(mapToSource(index(row, 0)).row()) : nullptr;
}

bool PartyListModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_result.active())
        return m_source->recordAt(sourceRow) != nullptr;
    return m_keys.at(sourceRow, [this](int row) { return keyOf(row); }) >= 0;
}

// The result's order, or the page's own: latest update first; equals as the
// store holds them.
bool PartyListModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto read = [this](int row) { return keyOf(row); };
    const qint64 a = m_keys.at(left.row(), read);
    const qint64 b = m_keys.at(right.row(), read);
    return a != b ? a < b : left.row() < right.row();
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
