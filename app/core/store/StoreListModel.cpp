/*
 * Numbers a list model's roles by their place in one list of names, an order RecordListModel
 * relies on when it picks a role's reader.
 */
#include "core/store/StoreListModel.h"

StoreListModel::StoreListModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
{
}

StoreListModel::~StoreListModel() = default;

QHash<int, QByteArray> StoreListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + int(i), m_roles.at(i));
    return names;
}

int StoreListModel::roleOf(QByteArrayView name) const
{
    const qsizetype at = m_roles.indexOf(name);
    return at >= 0 ? Qt::UserRole + 1 + int(at) : -1;
}

qsizetype StoreListModel::columnOf(int role) const
{
    // Undoes roleOf(): Qt::UserRole + 1 gives column 0, while Qt::DisplayRole comes out negative
    // and so gives -1.
    const qsizetype column = role - Qt::UserRole - 1;
    return column >= 0 && column < m_roles.size() ? column : -1;
}
