#pragma once

#include "core/records/AccountPartyNote.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The party page's notes, newest first: a load replaces them, a new note
// comes first, a deleted one leaves by its id.
class AccountPartyNoteListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The party page's controller holds the notes")

public:
    enum Role {
        NoteRole = Qt::UserRole + 1,
        NoteIdRole,
        TextRole,
        DateTextRole,
        TimeTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setNotes(QList<AccountPartyNote> notes);
    void prepend(const AccountPartyNote &note);
    // Removes every note with this id.
    void remove(const QString &noteId);
    [[nodiscard]] const QList<AccountPartyNote> &notes() const { return m_notes; }

private:
    QList<AccountPartyNote> m_notes;
};
