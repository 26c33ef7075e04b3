#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A list of the signed-in user's records as QML reads it. Each row is a
// record's key (its id) and the values of its roles, read from the store's
// own records on every rebuild; the model keeps nothing between rebuilds but
// what it needs to tell which rows came, went or changed.
//
// `update` brings the rows in line with a fresh reading by row signals only
// (removals, then moves as removal and insertion, then insertions and
// changes), so a view keeps its place and its delegates; `reset` is for a
// whole new user.
class StoreListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists come from SignedInUser or a list of one selection")

public:
    struct Row {
        QString key;
        QVariantList values; // in the order of the role names
    };

    explicit StoreListModel(QList<QByteArray> roles, QObject *parent = nullptr);
    ~StoreListModel() override;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void update(QList<Row> rows);
    void reset(QList<Row> rows);

private:
    void removeRun(int first, int last);
    void insertRun(int at, QList<Row>::const_iterator from, QList<Row>::const_iterator to);

    QList<QByteArray> m_roles;
    QList<Row> m_rows;
};
