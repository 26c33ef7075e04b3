#pragma once

#include "ledger/parties/AccountPartyRemoteDataSource.h"

#include <QCoro/QCoroTask>

// The account-party calls of the active book (the preference "activeBook",
// read at each call), as results with a Persian failure message.
class AccountPartyRepository {
public:
    virtual ~AccountPartyRepository() = default;

    // The active book's parties, the last one the service sent first.
    virtual QCoro::Task<Result<AccountPartyList>> fetchBookParties() = 0;
    // The phone travels as given ("" when none was typed).
    virtual QCoro::Task<Result<AccountParty>> createParty(QString name, QString phone) = 0;
};
