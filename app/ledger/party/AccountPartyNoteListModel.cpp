/*
 * Serves a flat list of notes to QML by role and wraps each change in the matching begin and end
 * calls, so that attached views follow it. Newest first is the callers' order: a load is kept as
 * given and a new note goes to row 0.
 */
#include "ledger/party/AccountPartyNoteListModel.h"

int AccountPartyNoteListModel::rowCount(const QModelIndex &parent) const
{
    // Notes have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant AccountPartyNoteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AccountPartyNote &note = m_notes.at(index.row());
    switch (role) {
    case NoteRole:
        return QVariant::fromValue(note);
    case NoteIdRole:
        return note.id;
    case TextRole:
        return note.text;
    case DateTextRole:
        return note.dateTextValue();
    case TimeTextRole:
        return note.timeTextValue();
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountPartyNoteListModel::roleNames() const
{
    return {
        { NoteRole, "note" },
        { NoteIdRole, "noteId" },
        { TextRole, "text" },
        { DateTextRole, "dateText" },
        { TimeTextRole, "timeText" },
    };
}

void AccountPartyNoteListModel::setNotes(QList<AccountPartyNote> notes)
{
    beginResetModel();
    m_notes = std::move(notes);
    endResetModel();
}

void AccountPartyNoteListModel::prepend(const AccountPartyNote &note)
{
    beginInsertRows({}, 0, 0);
    m_notes.prepend(note);
    endInsertRows();
}

void AccountPartyNoteListModel::remove(const QString &noteId)
{
    // Runs from the last row up, so a removal shifts only rows already checked and neighbours with
    // the same id both go.
    for (int row = int(m_notes.size()) - 1; row >= 0; --row) {
        if (m_notes.at(row).id != noteId)
            continue;
        beginRemoveRows({}, row, row);
        m_notes.removeAt(row);
        endRemoveRows();
    }
}
