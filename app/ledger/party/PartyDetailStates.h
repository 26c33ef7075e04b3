#pragma once

#include "core/controller/BusyState.h"
#include "core/network/ApiError.h"
#include "core/records/AccountParty.h"
#include "core/records/AccountPartyNote.h"
#include "core/records/Enums.h"

#include <QList>
#include <QString>
#include <variant>

// What the party page's controller answers, the initial state first.
struct PartyDetailInitialState { };

// The page opens the opening-balance sheet.
struct AskOpeningBalanceState { };

// A delete, an edit or a statement is under way.
struct PartyBusyState : BusyState { };

struct PartyRefreshedState {
    AccountParty party;
};

// The party is gone: deleted by the user, or missing after a reload.
struct PartyDeletedState {
    Result<AccountParty> result;
};

struct LaunchCallState { };

struct LaunchSmsState { };

struct NoPartyPhoneState { };

struct PartyReportReadyState {
    QString file; // the written PDF
};

// The statement could not be written; ends the busy state.
struct PartyReportFailedState {
    QString message;
};

struct EmptyReportRangeState { };

struct OpenInvoiceEntryState {
    BookTransActionType type;
};

struct NoGoodsState {
    BookTransActionType type;
};

struct PartyInputErrorState {
    QString message;
};

struct PartyEditedState {
    Result<AccountParty> result;
};

struct NoteBusyState { };

struct NotesLoadedState {
    Result<QList<AccountPartyNote>> result;
};

struct NoteCreatedState {
    Result<AccountPartyNote> result;
};

struct NoteDeletedState {
    Result<AccountPartyNote> result;
};

struct NoteInputErrorState {
    QString message;
};

using PartyDetailState = std::variant<PartyDetailInitialState, AskOpeningBalanceState, PartyBusyState,
    PartyRefreshedState, PartyDeletedState, LaunchCallState, LaunchSmsState, NoPartyPhoneState,
    PartyReportReadyState, PartyReportFailedState, EmptyReportRangeState, OpenInvoiceEntryState, NoGoodsState,
    PartyInputErrorState, PartyEditedState, NoteBusyState, NotesLoadedState, NoteCreatedState,
    NoteDeletedState, NoteInputErrorState>;
