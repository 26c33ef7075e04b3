#pragma once

#include "core/records/Book.h"
#include "core/records/Enums.h"
#include "ledger/parties/AccountPartyRemoteDataSource.h"

#include <QString>
#include <memory>
#include <variant>

struct OpenNewPartySheetEvent { };

struct LoadPartiesEvent { };

struct SortFilterPartiesEvent {
    ListSortType sortType = ListSortType::newest;
    bool showSettled = false;
    bool showCreditors = false;
    bool showDebtors = false;
    AccountPartyList parties;
};

// `book` is the active book, or none without one.
struct RequestNewPartyEvent {
    std::shared_ptr<const Book> book;
};

struct LoadBookTransactionsEvent { };

struct SearchPartiesEvent {
    QString query;
    AccountPartyList parties;
};

// The two fields as typed; the handler trims and converts them.
struct CreatePartyEvent {
    QString name;
    QString phone;
};

struct ToggleSeparateSumsEvent {
    bool separate = false;
};

// The book's entries are summed; none sums to nothing.
struct SummarizePeriodEvent {
    DateFilter period = DateFilter::total;
    std::shared_ptr<const Book> book;
};

using PartiesEvent = std::variant<OpenNewPartySheetEvent, LoadPartiesEvent, SortFilterPartiesEvent,
    RequestNewPartyEvent, LoadBookTransactionsEvent, SearchPartiesEvent, CreatePartyEvent,
    ToggleSeparateSumsEvent, SummarizePeriodEvent>;
