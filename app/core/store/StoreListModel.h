#pragma once

#include "core/store/TouchedRows.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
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

// The model of one list of records. Its rows are a list it shares with
// whoever holds it: the store's own list of the user's records (no second
// copy to move on at each change of a long list), or a list of its own. The
// list changes before its model hears of it, so the model keeps the count of
// rows views were told, and while it tells them of a state's steps one by
// one, a row is read through the steps still to be told: each view reads the
// list as it stood right after the step it was told of. A new user starts it
// over.
template <typename T>
class RecordListModel final : public StoreListModel, public RecordSource<T> {
public:
    using Record = std::shared_ptr<T>;
    using List = QList<Record>;
    // A list read where it is held: an aliasing pointer into the object that
    // holds it, which it keeps alive while the model reads it.
    using SharedList = std::shared_ptr<const List>;

    explicit RecordListModel(RecordRoles<T> roles, QObject *parent = nullptr)
        : StoreListModel(namesOf(roles), parent)
        , m_roles(std::move(roles))
        , m_list(std::make_shared<const List>())
    {
    }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_count);
    }

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const qsizetype column = columnOf(role);
        const Record record = recordAt(index.row());
        return record && column >= 0 ? m_roles.at(column).read(*record) : QVariant();
    }

    [[nodiscard]] Record recordAt(int row) const override
    {
        if (row < 0 || row >= m_count || m_listGone)
            return nullptr;
        qsizetype at = row;
        if (m_steps) {
            for (qsizetype i = m_told; i < m_steps->size(); ++i) {
                const auto &step = m_steps->at(i);
                const qsizetype count = step.records.size();
                const bool within = at >= step.first && at < step.first + count;
                if (within && step.kind != Step::Kind::inserted)
                    return step.records.at(at - step.first);
                if (at >= step.first && step.kind == Step::Kind::inserted)
                    at += count;
                else if (at >= step.first && step.kind == Step::Kind::removed)
                    at -= count;
            }
        }
        return at < m_list->size() ? m_list->at(at) : nullptr;
    }
    // The list itself, shared until either side changes.
    [[nodiscard]] List records() const override
    {
        if (!m_steps && m_count == m_list->size())
            return *m_list;
        List rows;
        rows.reserve(m_count);
        for (qsizetype row = 0; row < m_count; ++row)
            rows.append(recordAt(int(row)));
        return rows;
    }

    // A whole new list: a new user, or none.
    void reset(SharedList list)
    {
        beginResetModel();
        m_list = list ? std::move(list) : std::make_shared<const List>();
        m_count = m_list->size();
        endResetModel();
    }
    // A list of the model's own.
    void reset(List records) { reset(std::make_shared<const List>(std::move(records))); }

    // The list after a state of the store: its steps, or, when the store
    // put another list in its place, that list as a removal of every row
    // and an insertion of every new one.
    void follow(const ListEdits<T> &edits, SharedList list)
    {
        if (!list)
            list = std::make_shared<const List>();
        if (edits.replaced()) {
            // The rows leave as they were, unless the list was filled anew
            // in place: then they are gone, and none is read as they leave.
            m_listGone = list == m_list;
            removeRun(0, m_count);
            m_listGone = false;
            m_list = std::move(list);
            insertRun(0, m_list->size());
            return;
        }
        m_list = std::move(list);
        if (edits.steps().isEmpty())
            return;
        const QList<Step> &steps = edits.steps();
        m_steps = &steps;
        for (m_told = 0; m_told < steps.size();) {
            const auto &step = steps.at(m_told);
            switch (step.kind) {
            case Step::Kind::inserted:
                insertRun(step.first, step.records.size());
                break;
            case Step::Kind::removed:
                removeRun(step.first, step.records.size());
                break;
            case Step::Kind::changed:
                changeRun(step.first, step.records.size());
                break;
            }
        }
        m_steps = nullptr;
    }
    // The same for a list the model takes a copy of.
    void follow(const ListEdits<T> &edits, const List &list)
    {
        follow(edits, std::make_shared<const List>(list));
    }

    // Steps made to a list of the model's own, which the model makes too.
    void apply(const ListEdits<T> &edits)
    {
        List list = *m_list;
        for (const auto &step : edits.steps()) {
            const qsizetype first = step.first;
            const qsizetype count = step.records.size();
            switch (step.kind) {
            case Step::Kind::inserted:
                if (first >= 0 && first <= list.size()) {
                    list.insert(first, count, Record {});
                    std::ranges::copy(step.records, list.begin() + first);
                }
                break;
            case Step::Kind::removed:
                if (first >= 0 && first < list.size())
                    list.remove(first, std::min(count, list.size() - first));
                break;
            case Step::Kind::changed:
                if (first >= 0 && first < list.size())
                    std::copy_n(
                        step.records.cbegin(), std::min(count, list.size() - first), list.begin() + first);
                break;
            }
        }
        follow(edits, std::make_shared<const List>(std::move(list)));
    }

private:
    using Step = typename ListEdits<T>::Step;

    static QList<QByteArray> namesOf(const RecordRoles<T> &roles)
    {
        QList<QByteArray> names;
        for (const auto &role : roles)
            names.append(role.name);
        return names;
    }

    // Each run is told between its announcement and its end, the step it
    // is counted as told in between.
    void insertRun(qsizetype first, qsizetype count)
    {
        if (count > 0 && first >= 0 && first <= m_count) {
            beginInsertRows({}, int(first), int(first + count - 1));
            stepTold(count);
            endInsertRows();
        } else {
            stepTold(0);
        }
    }

    void removeRun(qsizetype first, qsizetype count)
    {
        count = std::min(count, m_count - first);
        if (count > 0 && first >= 0) {
            beginRemoveRows({}, int(first), int(first + count - 1));
            stepTold(-count);
            endRemoveRows();
        } else {
            stepTold(0);
        }
    }

    void changeRun(qsizetype first, qsizetype count)
    {
        count = std::min(count, m_count - first);
        stepTold(0);
        if (count > 0 && first >= 0)
            Q_EMIT dataChanged(index(int(first)), index(int(first + count - 1)));
    }

    void stepTold(qsizetype countChange)
    {
        m_count += countChange;
        ++m_told;
    }

    RecordRoles<T> m_roles;
    SharedList m_list;
    // The rows views were told of.
    qsizetype m_count = 0;
    // While a state's steps are told: the steps, and how many are told.
    const QList<Step> *m_steps = nullptr;
    qsizetype m_told = 0;
    bool m_listGone = false;
};
