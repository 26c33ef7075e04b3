#pragma once

#include <QIdentityProxyModel>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

// How a view of a flat list goes from the rows it shows to others (each a
// list of the source's rows, in their order) and keeps the items of the
// rows it shows. A view told of a layout change with a sort hint keeps its
// items and only reads their rows again, but it keeps its count of rows
// too: the rows that come or go are first made a run at the end, the one
// place where they cost a view nothing but their own items.
struct RowsChange {
    enum class Run {
        // The same count: one layout change.
        none,
        // A layout change to `interim`, then the run at its end removed.
        removedAtEnd,
        // A run inserted at the end, `interim` shown, then a layout change.
        insertedAtEnd,
    };
    Run run = Run::none;
    QList<int> interim;

    // `sourceRows`: how many rows the source has; every row of `shown` and
    // `next` is one of them, once.
    static RowsChange between(const QList<int> &shown, const QList<int> &next, int sourceRows)
    {
        RowsChange change;
        if (next.size() == shown.size())
            return change;
        const bool fewer = next.size() < shown.size();
        // The rows to take the run from: those shown now that `next` leaves
        // out, or those of `next` not shown now.
        const QList<int> &to = fewer ? shown : next;
        const QList<int> &other = fewer ? next : shown;
        QList<bool> inOther(sourceRows, false);
        for (const int row : other)
            inOther[row] = true;
        change.interim = other;
        change.interim.reserve(to.size());
        for (const int row : to) {
            if (change.interim.size() == to.size())
                break;
            if (!inOther.at(row))
                change.interim.append(row);
        }
        change.run = fewer ? Run::removedAtEnd : Run::insertedAtEnd;
        return change;
    }
};

// A flat proxy that shows rows of its source in an order of its own, and
// shows others in their place (a result, or the whole list again) so that
// the views keep the items of the rows they show. A subclass's mappings say
// where each row is shown; it follows the source row for row as its own
// base class does, or on its own (see PartyListModel).
class ShownRowsModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    [[nodiscard]] QItemSelection mapSelectionToSource(const QItemSelection &selection) const override;
    [[nodiscard]] QItemSelection mapSelectionFromSource(const QItemSelection &selection) const override;
    [[nodiscard]] QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
        Qt::MatchFlags flags) const override;

protected:
    // The rows shown put in another order by `apply`, their count kept: a
    // layout change with a sort hint, the views' persistent indexes carried
    // over to the rows of the same source rows.
    void changeLayout(const std::function<void()> &apply);
    // Goes from the rows `shown` to `next` (see RowsChange): `showInterim`
    // shows a list of the source's rows on the way, `showNext` shows `next`.
    void showInPlace(const QList<int> &shown, const QList<int> &next, int sourceRows,
        const std::function<void(const QList<int> &)> &showInterim, const std::function<void()> &showNext);
};

// A flat proxy with rows of its own order that follows its source on its
// own, not row for row: a subclass keeps the rows it shows, and is told of
// the source's rows that came, go, went or changed. A source that resets,
// moves or lays out its rows (the store's lists never move or lay out
// theirs) is taken as a new list, read again by `rebuild`.
class OwnRowsModel : public ShownRowsModel {
    Q_OBJECT

public:
    using ShownRowsModel::ShownRowsModel;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex &child) const override;
    [[nodiscard]] QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;

protected:
    void followSource(QAbstractItemModel *source);
    virtual void rebuild() = 0;
    virtual void sourceRowsInserted(int first, int last) = 0;
    virtual void sourceRowsAboutToBeRemoved(int first, int last) = 0;
    virtual void sourceRowsRemoved(int first, int last) = 0;
    virtual void sourceDataChanged(
        const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
        = 0;

    // The source's rows shown, in their order.
    QList<int> m_rows;
};

// A flat proxy of its own order that knows each source row's place among
// the rows it shows, and shows other rows in their place as one layout
// change (see showInPlace): the view of a page that shows a store list
// whole or a result over it.
class PlacedRowsModel : public OwnRowsModel {
    Q_OBJECT

public:
    using OwnRowsModel::OwnRowsModel;

    [[nodiscard]] QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

protected:
    // Shows the source's `rows` in place of the rows shown, keeping the
    // views' items.
    void moveTo(const QList<int> &rows);
    // Takes the source's `rows` as the rows shown, each placed.
    void setShown(const QList<int> &rows);
    // The first and the last place of the rows shown among the source's
    // rows `first` to `last`; none when none of them is shown.
    [[nodiscard]] std::optional<std::pair<int, int>> shownPlaces(int first, int last) const;

    // Each source row's place among the rows shown (-1: not shown).
    QList<int> m_places;
};
