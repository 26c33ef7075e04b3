#pragma once

#include "AppRegistryFixture.h"
#include "core/records/AccountParty.h"
#include "core/records/Book.h"
#include "core/records/UserProfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ServiceFixture;

// A user of the reference service with what screens and controllers work on:
// books, parties, commodities and bank accounts, made over HTTP as any
// client makes them. signIn() then sets the app's registry up as a sign-in
// leaves it, with the user read by the app.
class SignedInWorld {
public:
    struct BookPlan {
        QString name;
        BookCurrency currency = BookCurrency::rial;
    };
    struct PartyPlan {
        QString name;
        QString phone;
    };
    struct GoodsPlan {
        QString name;
        QString unit;
        double amount = 0; // in stock at first
        std::optional<qint64> buyPrice;
        qint64 sellPrice = 0;
    };
    struct AccountPlan {
        QString name;
        qint64 balance = 0;
    };
    struct Plan {
        QString name = QStringLiteral("نگار");
        QString password = QStringLiteral("secret1");
        // The first book is the active one and holds the parties.
        QList<BookPlan> books { { QStringLiteral("دفتر") } };
        QList<PartyPlan> parties;
        QList<GoodsPlan> commodities;
        QList<AccountPlan> bankAccounts;
    };

    explicit SignedInWorld(ServiceFixture &service);
    ~SignedInWorld();
    SignedInWorld(const SignedInWorld &) = delete;
    SignedInWorld &operator=(const SignedInWorld &) = delete;

    // A new user (each call makes another, with a phone number of its own),
    // signed up and verified, with what the plan asks for; false, with a
    // warning, when the service refused a step.
    [[nodiscard]] bool signUp(const Plan &plan);
    // A fresh registry of the user's session, as the app has it after a
    // sign-in: the token stored and the services built for it, the intro
    // seen, the first book active, the user read and held by SignedInUser.
    [[nodiscard]] bool signIn();
    [[nodiscard]] bool create(const Plan &plan) { return signUp(plan) && signIn(); }

    // Reads the user again through the app's own call, as a start with a
    // stored session does, and hands it to SignedInUser; null on failure.
    std::shared_ptr<const UserProfile> readUser();
    // The user SignedInUser holds.
    [[nodiscard]] std::shared_ptr<const UserProfile> user() const;

    // More of the user's data, made as signUp() made the rest; a record
    // without an id, and a warning, when the service refused it. A party
    // goes into the active book unless another is named.
    Book addBook(const QString &name, BookCurrency currency, const QString &description = {});
    AccountParty addParty(const QString &name, const QString &phone = {}, const QString &bookId = {});

    [[nodiscard]] QString token() const { return m_token; }
    [[nodiscard]] QString phone() const { return m_phone; }
    [[nodiscard]] QString password() const { return m_password; }
    // The active book's id: the first of the plan's.
    [[nodiscard]] QString bookId() const { return m_bookIds.value(0); }
    [[nodiscard]] const QStringList &bookIds() const { return m_bookIds; }
    // In the plan's order.
    [[nodiscard]] const QList<AccountParty> &parties() const { return m_parties; }
    [[nodiscard]] QStringList partyIds() const;
    [[nodiscard]] const QStringList &commodityIds() const { return m_commodityIds; }
    [[nodiscard]] const QStringList &bankAccountIds() const { return m_bankAccountIds; }
    // The registry of the last signIn(): its preferences file and folders.
    [[nodiscard]] AppRegistryFixture &registry() const { return *m_registry; }

private:
    // The id of what the service made, or empty with a warning.
    QString made(const QString &what, const QString &path, const QJsonObject &body);

    ServiceFixture &m_service;
    std::unique_ptr<AppRegistryFixture> m_registry;
    QString m_token;
    QString m_phone;
    QString m_password;
    QStringList m_bookIds;
    QList<AccountParty> m_parties;
    QStringList m_commodityIds;
    QStringList m_bankAccountIds;
};
