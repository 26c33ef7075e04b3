#pragma once

#include "core/store/ResultOrder.h"

#include <QIdentityProxyModel>
#include <QList>
#include <optional>

// A view of a flat list that shows the whole list, row for row, or a
// result: some of its rows in another order. A new result is one layout
// change with a sort hint and the views' persistent indexes carried over,
// at the cost of the rows it keeps: no sort of the whole list through model
// indexes. Rows the result adds or takes away come or go as one run at the
// end (see RowsChange), so that a view keeps the items of the rows it
// shows. The list's own
// changes reach views row by row; one that comes while a result is shown
// first brings the whole list back, since the result was made of the list
// as it was.
class ResultProxyModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit ResultProxyModel(QObject *parent = nullptr);
    ~ResultProxyModel() override;

    void setSourceModel(QAbstractItemModel *source) override;

    // Shows the source's `rows` in their order; a row out of range, or
    // one already shown, is left out.
    void showRows(const QList<int> &sourceRows);
    void showWholeList();
    [[nodiscard]] bool showsResult() const { return m_rows.has_value(); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    [[nodiscard]] QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    [[nodiscard]] QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    [[nodiscard]] QItemSelection mapSelectionToSource(const QItemSelection &selection) const override;
    [[nodiscard]] QItemSelection mapSelectionFromSource(const QItemSelection &selection) const override;
    [[nodiscard]] QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
        Qt::MatchFlags flags) const override;

protected:
    // Called as the source is about to change, and again once it has: what
    // a subclass keeps of the source's rows is out of date.
    virtual void sourceRowsChanging() { }

private:
    // Puts `rows` (none: the whole list) in place of the rows shown: one
    // layout change, after or before a run of rows at the end.
    void relayout(std::optional<QList<int>> rows);
    // Puts `rows` (each in range, once) in place of the rows shown, as a
    // sort of the same count of rows.
    void changeLayout(std::optional<QList<int>> rows);
    void setRows(std::optional<QList<int>> rows);
    // The source's rows shown, in their order.
    [[nodiscard]] QList<int> shownRows() const;
    [[nodiscard]] static QList<int> wholeList(int count);

    // Proxy row to source row, while a result is shown.
    std::optional<QList<int>> m_rows;
    // Source row to proxy row, -1 for a row the result left out.
    QList<int> m_places;
    QList<QMetaObject::Connection> m_watching;
};
