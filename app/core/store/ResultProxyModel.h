#pragma once

#include "core/store/ShownRowsModel.h"

#include <QList>
#include <optional>

// A view of a flat list that shows the whole list, row for row, or a
// result: some of its rows in another order. A new result is shown in place
// of the rows shown (see ShownRowsModel), at the cost of the rows it keeps:
// no sort of the whole list through model indexes. The list's own changes
// reach views row by row; one that comes while a result is shown first
// brings the whole list back, since the result was made of the list as it
// was.
class ResultProxyModel : public ShownRowsModel {
    Q_OBJECT

public:
    explicit ResultProxyModel(QObject *parent = nullptr);
    ~ResultProxyModel() override;

    void setSourceModel(QAbstractItemModel *source) override;

    // Shows the source's `rows` in their order; a row out of range, or
    // one already shown, is left out.
    void showRows(const QList<int> &sourceRows);
    void showWholeList();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    [[nodiscard]] QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    [[nodiscard]] QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    [[nodiscard]] QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

protected:
    // Called as the source is about to change, and again once it has: what
    // a subclass keeps of the source's rows is out of date.
    virtual void sourceRowsChanging() { }

private:
    // Puts `rows` (none: the whole list) in place of the rows shown: one
    // layout change, after or before a run of rows at the end.
    void relayout(std::optional<QList<int>> rows);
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
