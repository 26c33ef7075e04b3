/*
 * Describes as plain values what a handler can report to the parties page, gathered in one variant
 * that the controller's present() visits. A new alternative needs a branch there. Some states
 * carry data for the store, others only ask the page to open or say something.
 */
#pragma once

#include "core/controller/BusyState.h"
#include "core/network/ApiError.h"
#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"

#include <QString>
#include <variant>

// Stands first in the variant, so a default-made PartiesState is this one.
struct PartiesInitialState { };

struct NewPartySheetRequestedState { };

// The parties coach marks, shown once.
struct ShowPartiesTutorialState { };

// A load or a creation is under way.
struct PartiesBusyState : BusyState { };

struct PartiesLoadedState {
    Result<AccountPartyList> result;
};

// Also used by the controller to remember the last sort, with the parties left empty; the defaults
// are then the settings before the first sort.
struct PartiesSortedState {
    QString label;
    ListSortType sortType = ListSortType::newest;
    AccountPartyList parties;
    bool showSettled = false;
    bool showCreditors = false;
    bool showDebtors = false;
};

struct NewPartyGateState {
    bool noBook = false;
};

struct BookTransactionsLoadedState {
    Result<BookTransactionList> result;
};

struct PartiesSearchedState {
    AccountPartyList parties;
};

struct NewPartyInputErrorState {
    QString message;
};

struct PartyCreatedState {
    Result<AccountParty> result;
};

struct SeparateSumsToggledState {
    bool separate = false;
};

// Sums in Rial.
struct PeriodSummaryState {
    qint64 net = 0;
    qint64 incomeSum = 0;
    qint64 outcomeSum = 0;
    DateFilter period = DateFilter::total;
    BookStatus status = BookStatus::clear;
};

using PartiesState = std::variant<PartiesInitialState, NewPartySheetRequestedState, ShowPartiesTutorialState,
    PartiesBusyState, PartiesLoadedState, PartiesSortedState, NewPartyGateState, BookTransactionsLoadedState,
    PartiesSearchedState, NewPartyInputErrorState, PartyCreatedState, SeparateSumsToggledState,
    PeriodSummaryState>;
