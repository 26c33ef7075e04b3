#pragma once

#include "core/records/Commodity.h"

#include <QList>
#include <QString>
#include <memory>

// The commodities of `list` that a search of the warehouse finds, in list
// order: those whose stock (as decimal text) holds the query made ASCII, or
// whose description or name holds it as typed. A blank query finds all.
QList<Commodity> searchCommodities(const QString &query, const QList<Commodity> &list);
// The same of a list of records, found as they are (none is copied).
QList<std::shared_ptr<Commodity>> searchCommodities(
    const QString &query, const QList<std::shared_ptr<Commodity>> &list);

// The stock as a list row shows it: decimal without a trailing ".0", grouped,
// in Persian digits, without a minus sign (a shortage says so in words).
QString commodityStockText(double stock);
