#pragma once

#include "RecordIds.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>

// A view that keeps its own copy of a list's ids from the row signals
// alone (a layout change is none of them), as a delegate model keeps its items, and checks the list against
// it at each signal: rows about to leave read as they were (or as no record
// at all), and once a step is told every row reads as the view holds it.
// What went wrong is kept in `faults`, one line each.
class MirrorView {
public:
    explicit MirrorView(const QAbstractItemModel &model)
        : m_model(model)
        , m_ids(idsOf(model))
    {
        using Model = QAbstractItemModel;
        QObject::connect(&model, &Model::rowsAboutToBeRemoved, &m_context,
            [this](const QModelIndex &, int first, int last) {
                const QStringList read = idsOf(m_model);
                for (int row = first; row <= last; ++row) {
                    if (!read.at(row).isEmpty() && read.at(row) != m_ids.at(row))
                        faults << QStringLiteral("row %1 leaves as %2, shown as %3")
                                      .arg(row)
                                      .arg(read.at(row), m_ids.at(row));
                }
            });
        QObject::connect(
            &model, &Model::rowsRemoved, &m_context, [this](const QModelIndex &, int first, int last) {
                m_ids.remove(first, last - first + 1);
                check(QStringLiteral("removed"));
            });
        QObject::connect(
            &model, &Model::rowsInserted, &m_context, [this](const QModelIndex &, int first, int last) {
                const QStringList read = idsOf(m_model);
                for (int row = first; row <= last; ++row)
                    m_ids.insert(row, read.value(row));
                check(QStringLiteral("inserted"));
            });
        QObject::connect(&model, &Model::rowsMoved, &m_context,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                const QStringList moved = m_ids.mid(first, last - first + 1);
                m_ids.remove(first, moved.size());
                // The destination is counted before the rows leave.
                const int at = destination > last ? destination - int(moved.size()) : destination;
                for (qsizetype i = 0; i < moved.size(); ++i)
                    m_ids.insert(at + i, moved.at(i));
                check(QStringLiteral("moved"));
            });
        QObject::connect(&model, &Model::dataChanged, &m_context,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                const QStringList read = idsOf(m_model);
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    m_ids[row] = read.value(row);
                check(QStringLiteral("changed"));
            });
        QObject::connect(&model, &Model::modelReset, &m_context, [this] { m_ids = idsOf(m_model); });
    }

    // The ids as the view holds them.
    [[nodiscard]] const QStringList &ids() const { return m_ids; }

    QStringList faults;

private:
    void check(const QString &signal)
    {
        const QStringList read = idsOf(m_model);
        if (read != m_ids)
            faults << QStringLiteral("after rows %1: reads %2, shown %3")
                          .arg(signal, read.join(u' '), m_ids.join(u' '));
    }

    const QAbstractItemModel &m_model;
    QStringList m_ids;
    QObject m_context;
};
