#pragma once

#include "core/store/TouchedRows.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <concepts>
#include <functional>
#include <memory>

// A list model whose rows are records of one kind, held by shared pointer:
// what a filtered or sorted view over it reads its records from.
template <typename T>
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // None for a row out of range.
    [[nodiscard]] virtual std::shared_ptr<T> recordAt(int row) const = 0;
    // Every row's record, in the rows' order.
    [[nodiscard]] virtual QList<std::shared_ptr<T>> records() const = 0;
};

// One role of a record list: its name, the same in every model that shows
// the field, and how a record gives its value.
template <typename T>
struct RecordRole {
    QByteArray name;
    std::function<QVariant(const T &)> read;
};

template <typename T>
using RecordRoles = QList<RecordRole<T>>;

// One of the signed-in user's lists as QML reads it. The rows are the
// store's own records; values are read from them when a view asks.
class StoreListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists come from SignedInUser")

public:
    explicit StoreListModel(QList<QByteArray> roles, QObject *parent = nullptr);
    ~StoreListModel() override;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    // The role of a name; -1 when the model has none.
    [[nodiscard]] int roleOf(QByteArrayView name) const;

protected:
    // The place of a role in the model's list of roles; -1 when not one.
    [[nodiscard]] qsizetype columnOf(int role) const;

private:
    QList<QByteArray> m_roles;
};

// The model of one list of records. It holds the rows it shows, so that
// between two states of the store its rows stay what views were told; a
// state's edits of the list move it on row by row, and a new user starts
// it over.
template <typename T>
class RecordListModel final : public StoreListModel, public RecordSource<T> {
public:
    using Record = std::shared_ptr<T>;

    explicit RecordListModel(RecordRoles<T> roles, QObject *parent = nullptr)
        : StoreListModel(namesOf(roles), parent)
        , m_roles(std::move(roles))
    {
    }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const qsizetype column = columnOf(role);
        const Record &record = m_rows.at(index.row());
        return record && column >= 0 ? m_roles.at(column).read(*record) : QVariant();
    }

    [[nodiscard]] Record recordAt(int row) const override
    {
        return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
    }
    // The list itself, shared until either side changes.
    [[nodiscard]] QList<Record> records() const override { return m_rows; }

    // A whole new list: a new user, or none.
    void reset(QList<Record> records)
    {
        beginResetModel();
        // Rows of their own now, while the list is being read anyway, with
        // room to grow: a list shared with the store, or full, would be
        // copied whole at the first change, within that change's frame.
        m_rows.clear();
        m_rows.reserve(records.size() + records.size() / 8 + 16);
        m_rows.append(records);
        endResetModel();
    }

    // The list after a state of the store: its steps, or, when the store
    // put another list in its place, that list as a removal of every row
    // and an insertion of every new one.
    void follow(const ListEdits<T> &edits, const QList<Record> &list)
    {
        if (edits.replaced()) {
            removeRun(0, m_rows.size());
            insertRun(0, list);
            return;
        }
        for (const auto &step : edits.steps()) {
            switch (step.kind) {
            case ListEdits<T>::Step::Kind::inserted:
                insertRun(step.first, step.records);
                break;
            case ListEdits<T>::Step::Kind::removed:
                removeRun(step.first, step.records.size());
                break;
            case ListEdits<T>::Step::Kind::changed:
                changeRun(step.first, step.records);
                break;
            }
        }
    }

private:
    static QList<QByteArray> namesOf(const RecordRoles<T> &roles)
    {
        QList<QByteArray> names;
        for (const auto &role : roles)
            names.append(role.name);
        return names;
    }

    void insertRun(qsizetype first, const QList<Record> &records)
    {
        if (records.isEmpty() || first < 0 || first > m_rows.size())
            return;
        beginInsertRows({}, int(first), int(first + records.size() - 1));
        m_rows.insert(first, records.size(), Record {});
        std::ranges::copy(records, m_rows.begin() + first);
        endInsertRows();
    }

    void removeRun(qsizetype first, qsizetype count)
    {
        count = std::min(count, m_rows.size() - first);
        if (count <= 0 || first < 0)
            return;
        beginRemoveRows({}, int(first), int(first + count - 1));
        m_rows.remove(first, count);
        endRemoveRows();
    }

    void changeRun(qsizetype first, const QList<Record> &records)
    {
        const qsizetype count = std::min(records.size(), m_rows.size() - first);
        if (count <= 0 || first < 0)
            return;
        // A view's delegate compares a record role with the value it holds
        // and keeps its copy when they are equal; a record equal by id alone
        // (an entry) would keep its old copy after an edit. Such a row takes
        // its place anew.
        if constexpr (std::equality_comparable<T>) {
            removeRun(first, count);
            insertRun(first, records.first(count));
        } else {
            std::copy_n(records.cbegin(), count, m_rows.begin() + first);
            Q_EMIT dataChanged(index(int(first)), index(int(first + count - 1)));
        }
    }

    RecordRoles<T> m_roles;
    QList<Record> m_rows;
};
