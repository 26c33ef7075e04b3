#pragma once

#include "core/network/ApiError.h"
#include "core/records/AccountParty.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

using AccountPartyList = QList<std::shared_ptr<AccountParty>>;

// The account-party calls of the REST service, one request each.
class AccountPartyRemoteDataSource {
public:
    virtual ~AccountPartyRemoteDataSource() = default;

    // A book's parties in the reply's order.
    virtual QCoro::Task<Remote<AccountPartyList>> fetchParties(QString bookId) = 0;
    virtual QCoro::Task<Remote<AccountParty>> postParty(QString bookId, QString name, QString phone) = 0;
};
