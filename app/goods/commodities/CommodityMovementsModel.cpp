/*
 * Turns a list of stock movements into rows whose Persian texts are worked out on each read, not
 * stored. The kind of movement and the presence of a book or party name choose the wording.
 * setMovements() replaces the list as a whole, and textsAt() gathers one row's values through the
 * same data() that views read, so the list and the detail sheet agree.
 */
#include "goods/commodities/CommodityMovementsModel.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "goods/commodities/CommodityRows.h"

namespace {

bool isIncome(const WarehouseIO &movement)
{
    return movement.type == WarehouseIOType::income;
}

// An invoice's goods line names its party.
bool ofInvoice(const WarehouseIO &movement)
{
    return movement.accountPartyName && !movement.accountPartyName->isEmpty();
}

} // namespace

// An income with a non-empty book name reads "خرید از ", one without reads "ورود "; any other type
// reads "فروش به " or "خروج " by the same test.
QString warehouseIOListTitle(const WarehouseIO &movement)
{
    const bool hasBook = movement.bookName && !movement.bookName->isEmpty();
    if (isIncome(movement))
        return hasBook ? QStringLiteral("خرید از ") : QStringLiteral("ورود ");
    return hasBook ? QStringLiteral("فروش به ") : QStringLiteral("خروج ");
}

QString warehouseIODetailTitle(const WarehouseIO &movement)
{
    // Leaving early here is what makes it valid to dereference accountPartyName below. An income
    // from party A with book B then reads "خرید از A (B)", each name passed through
    // isolatedUserText() by itself.
    if (!ofInvoice(movement))
        return isIncome(movement) ? QStringLiteral("ورود کالا") : QStringLiteral("خروج کالا");
    return (isIncome(movement) ? QStringLiteral("خرید از ") : QStringLiteral("فروش به "))
        + isolatedUserText(*movement.accountPartyName) + QStringLiteral(" (")
        + isolatedUserText(movement.bookName.value_or(QString())) + QLatin1Char(')');
}

QString warehouseIODetailHeader(const WarehouseIO &movement)
{
    const bool invoice = movement.accountPartyName.has_value();
    const QString kind = isIncome(movement) ? (invoice ? QStringLiteral("خرید") : QStringLiteral("ورود"))
                                            : (invoice ? QStringLiteral("فروش") : QStringLiteral("خروج"));
    return QStringLiteral("جزئیات  ") + kind;
}

CommodityMovementsModel::CommodityMovementsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CommodityMovementsModel::rowCount(const QModelIndex &parent) const
{
    // Rows of a flat list have no children, so a valid parent has to report zero.
    return parent.isValid() ? 0 : int(m_movements.size());
}

QVariant CommodityMovementsModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index of another model or a row past the end, which keeps at() below in range;
    // the caller gets an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WarehouseIO &m = m_movements.at(index.row());
    switch (Role(role)) {
    case MovementRole:
        return QVariant::fromValue(m);
    case MovementIdRole:
        return m.id;
    case IncomeRole:
        return isIncome(m);
    case ListTitleRole:
        return warehouseIOListTitle(m);
    case PlaceTextRole:
        if (m.accountPartyName)
            return isolatedUserText(*m.accountPartyName);
        return isIncome(m) ? QStringLiteral("به انبار") : QStringLiteral("از انبار");
    case BookTextRole:
        return m.accountPartyName
            ? QLatin1Char('(') + isolatedUserText(m.bookName.value_or(QString())) + QLatin1Char(')')
            : QString();
    case DateTextRole:
        return m.dateText;
    case TimeTextRole:
        return m.timeText;
    case AmountTextRole:
        return quantityWithUnit(formatGroupedNumber(m.amount), m.unit.value_or(QString()));
    case TotalTextRole:
        return formatAmount(m.total);
    case DetailTitleRole:
        return warehouseIODetailHeader(m);
    case DetailSentenceRole:
        return warehouseIODetailTitle(m);
    case DescriptionRole:
        return m.description.value_or(QString());
    case DeletableRole:
        // A movement that names a party is not offered for deletion.
        return !m.accountPartyName;
    case ImageSourceRole:
        return attachmentImageSource(QStringLiteral("transaction"), m.imageId, m.imageType);
    }
    // Roles without a case, such as Qt::DisplayRole, end here.
    return {};
}

QHash<int, QByteArray> CommodityMovementsModel::roleNames() const
{
    // QML reads the roles by these names, and textsAt() uses them as its keys, so a new role needs
    // an entry here as well as a case in data().
    return { { MovementRole, "movement" }, { MovementIdRole, "movementId" }, { IncomeRole, "income" },
        { ListTitleRole, "listTitle" }, { PlaceTextRole, "placeText" }, { BookTextRole, "bookText" },
        { DateTextRole, "dateText" }, { TimeTextRole, "timeText" }, { AmountTextRole, "amountText" },
        { TotalTextRole, "totalText" }, { DetailTitleRole, "detailTitle" },
        { DetailSentenceRole, "detailSentence" }, { DescriptionRole, "description" },
        { DeletableRole, "deletable" }, { ImageSourceRole, "imageSource" } };
}

void CommodityMovementsModel::setMovements(const QList<WarehouseIO> &movements)
{
    // Taken before the swap, so that countChanged goes out only when the number of rows differs:
    // replacing three movements by three others sends just the model reset.
    const int before = rowCount();
    beginResetModel();
    m_movements = movements;
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

QVariantMap CommodityMovementsModel::textsAt(int row) const
{
    QVariantMap texts;
    // A negative row or one past the end gives an invalid index, and so an empty map.
    const QModelIndex at = index(row);
    if (!at.isValid())
        return texts;
    const auto names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        texts.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return texts;
}
