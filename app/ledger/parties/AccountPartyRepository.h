#pragma once

#include "core/network/ApiError.h"
#include "core/records/AccountParty.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

using AccountPartyList = QList<std::shared_ptr<AccountParty>>;

// The account-party calls as results with a Persian failure message.
class AccountPartyRepository {
public:
    virtual ~AccountPartyRepository() = default;

    // The active book's parties, the last one the service sent first.
    virtual QCoro::Task<Result<AccountPartyList>> fetchBookParties() = 0;
};
