#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BankAccount.h"
#include "core/records/Book.h"
#include "core/records/Commodity.h"
#include "core/records/UserProfile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// A signed-in user held in memory, for the store's arithmetic without a
// service: records made by id, and the user's totals in line with them as
// a fresh read has them.
namespace sample {

// A party at zero, named "طرف <id>".
std::shared_ptr<AccountParty> party(const QString &id);
// An account with `balance` Rial (and its Toman); no transactions loaded.
std::shared_ptr<BankAccount> account(const QString &id, qint64 balance);

class User {
public:
    explicit User(const QString &name = {});

    // A book with parties of these ids; the first book made is the active one.
    User &book(const QString &id, const QStringList &partyIds = {},
        BookCurrency currency = BookCurrency::rial, const QString &name = {});
    User &account(const QString &id, qint64 balance);
    // `amount` in stock, bought at `buyPrice`, sold at `sellPrice` (Toman);
    // its movements not loaded.
    User &commodity(const QString &id, const QString &name, const QString &unit, double amount,
        std::optional<qint64> buyPrice, qint64 sellPrice);

    [[nodiscard]] std::shared_ptr<UserProfile> build() const { return m_user; }

private:
    std::shared_ptr<UserProfile> m_user;
};

} // namespace sample
