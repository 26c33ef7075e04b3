#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "ledger/transactions/BookTransactionRemoteDataSource.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

// What the party page sends its controller.
struct PartyOpenedEvent { };

struct RefreshPartyEvent {
    AccountParty party; // as the page shows it
};

struct DeletePartyEvent {
    QString partyId;
};

struct CallPartyEvent {
    QString phone;
};

struct MessagePartyEvent {
    QString phone;
};

struct BuildPartyReportEvent {
    BookTransactionList entries; // as the page lists them, newest first
    AccountParty party;
    QDateTime from;
    QDateTime to;
};

struct GoodsEntryEvent {
    QList<std::shared_ptr<Commodity>> commodities; // the warehouse's own list
    BookTransActionType type; // income: goods bought; outcome: goods sold
};

struct EditPartyEvent {
    QString partyId;
    QString name; // as typed
    QString phone; // as typed, Persian or ASCII digits
};

struct LoadNotesEvent {
    QString partyId;
};

struct CreateNoteEvent {
    QString text;
    QDateTime date; // local
    QString partyId;
};

struct DeleteNoteEvent {
    QString noteId;
};

using PartyDetailEvent = std::variant<PartyOpenedEvent, RefreshPartyEvent, DeletePartyEvent, CallPartyEvent,
    MessagePartyEvent, BuildPartyReportEvent, GoodsEntryEvent, EditPartyEvent, LoadNotesEvent,
    CreateNoteEvent, DeleteNoteEvent>;
