#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"
#include "ledger/transactions/EntryResult.h"

#include <QString>

// Which kinds of entry a list shows. None set, or all four, shows every entry.
struct EntryKindFilter {
    bool showReceipts = false; // income, no lines
    bool showPayments = false; // outcome, no lines
    bool showSales = false; // outcome with lines
    bool showPurchases = false; // income with lines
};

// The label of a sort choice ("" for alphabetic, which entries do not use).
QString sortLabelOf(ListSortType sortType);

// The entries that pass the filter, in the sort's order; the given list
// (newest first) is left as it is.
EntryResult sortFilterTransactions(
    const EntryList &transactions, ListSortType sortType, EntryKindFilter filter);

// Entries whose Rial cost contains the query (its digits made ASCII) or whose
// description contains it as typed; a blank query keeps every entry.
EntryResult searchTransactions(const EntryList &transactions, const QString &query);

// The same, also matching the name of the entry's party in `parties`.
EntryResult searchAmountsList(
    const EntryList &transactions, const QString &query, const AccountPartyList &parties);
