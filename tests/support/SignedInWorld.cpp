/*
 * Sets up a user with its records on the running service, then signs the app's own objects in as
 * that user. `signUp()` works over plain HTTP and leaves the token and the ids behind; `signIn()`
 * uses them to build a fresh registry, so it comes second. `readUser()` fetches the profile again
 * and makes it the signed-in one, which is how records added later reach the app's side.
 */
#include "SignedInWorld.h"

#include "ServiceFixture.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/user/UserRepository.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QtDebug>

namespace {

// Users of one run get numbers of their own: the service knows each number once.
QString nextPhone()
{
    // The first user gets 09127000001, the next 09127000002. The counter is shared by all worlds
    // in the process, so two of them on one service do not clash.
    static int users = 0;
    return QStringLiteral("0912%1").arg(7000000 + ++users);
}

// The record the service made and sent back, or an empty one with a warning.
template <typename Record>
Record madeRecord(ServiceFixture &service, const QString &token, const char *what, const QString &path,
    const QJsonObject &body)
{
    const auto reply = service.postJson(path, body, token);
    const auto record = Record::fromJson(reply.json);
    // A reply that cannot be read as the record counts as a failure even with status 200. Callers
    // notice by the empty id of the record they get.
    if (reply.status != 200 || !record) {
        qWarning() << "SignedInWorld: no" << what << body << reply.status << reply.json;
        return {};
    }
    return *record;
}

} // namespace

SignedInWorld::SignedInWorld(ServiceFixture &service)
    : m_service(service)
{
}

SignedInWorld::~SignedInWorld() = default;

bool SignedInWorld::signUp(const Plan &plan)
{
    m_phone = nextPhone();
    m_password = plan.password;
    // A second sign-up starts its lists afresh, so they never mix the ids of two users. The
    // registry is left alone: the app side stays as it was until `signIn()`.
    m_bookIds.clear();
    m_parties.clear();
    m_commodityIds.clear();
    m_bankAccountIds.clear();
    m_token = m_service.createUser(m_phone, m_password, plan.name);
    if (m_token.isEmpty())
        return false;

    // Each step stops at the first record that fails. The lists then end in an empty id and the
    // records made before it stay on the service, so a world whose sign-up failed should not be
    // used.
    for (const BookPlan &book : plan.books) {
        m_bookIds.append(addBook(book.name, book.currency).id);
        if (m_bookIds.constLast().isEmpty())
            return false;
    }
    for (const PartyPlan &party : plan.parties) {
        m_parties.append(addParty(party.name, party.phone));
        if (m_parties.constLast().id.isEmpty())
            return false;
    }
    for (const GoodsPlan &goods : plan.commodities) {
        QJsonObject body { { QStringLiteral("name"), goods.name }, { QStringLiteral("unit"), goods.unit },
            { QStringLiteral("amount"), goods.amount }, { QStringLiteral("sellPrice"), goods.sellPrice } };
        // A missing buying price is left out of the body and not sent as 0, which would be a
        // price.
        if (goods.buyPrice)
            body.insert(QStringLiteral("buyPrice"), *goods.buyPrice);
        m_commodityIds.append(made(QStringLiteral("commodity"), QStringLiteral("commodity"), body));
        if (m_commodityIds.constLast().isEmpty())
            return false;
    }
    for (const AccountPlan &account : plan.bankAccounts) {
        m_bankAccountIds.append(made(QStringLiteral("bank account"), QStringLiteral("bank"),
            { { QStringLiteral("name"), account.name }, { QStringLiteral("description"), QString() },
                { QStringLiteral("balance"), account.balance } }));
        if (m_bankAccountIds.constLast().isEmpty())
            return false;
    }
    return true;
}

bool SignedInWorld::signIn()
{
    // The old registry empties the locator as it goes: before the new one fills it.
    m_registry.reset();
    // Takes the address as it is now: after the service restarts on another port, `signIn()` has
    // to be called again.
    m_registry = std::make_unique<AppRegistryFixture>(m_service.baseAddress().toString());
    if (!m_registry->registerAll())
        return false;
    // Can be located only after `registerAll()`. Both preferences are written before the sign-in
    // and the fetch, so they are in place when those run.
    const auto preferences = locate<PreferencesStore>();
    preferences->markIntroSeen();
    if (!m_bookIds.isEmpty())
        preferences->saveActiveBookId(m_bookIds.constFirst());
    // The user is fetched only if the token was taken, and a null profile from the fetch makes the
    // whole sign-in false.
    return m_registry->signInWithToken(m_token) && readUser();
}

std::shared_ptr<const UserProfile> SignedInWorld::readUser()
{
    // Blocks until the coroutine is done, which lets tests call this as a plain function.
    const UserFetchResult fetched = QCoro::waitFor(locate<UserRepository>()->fetchUser());
    if (!fetched) {
        qWarning() << "SignedInWorld: the user fetch failed" << fetched.error().message.value_or(QString());
        return nullptr;
    }
    // What the splash does with the user it fetched.
    SignedInUser::registered()->signIn(*fetched);
    // Gives back what `SignedInUser` now holds, not the fetched value itself.
    return user();
}

std::shared_ptr<const UserProfile> SignedInWorld::user() const
{
    return SignedInUser::registered()->user();
}

// Does not add to `m_bookIds`; only `signUp()` does. A book made here is known by the returned
// record alone, and the profile shows it after the next `readUser()`.
Book SignedInWorld::addBook(const QString &name, BookCurrency currency, const QString &description)
{
    return madeRecord<Book>(m_service, m_token, "book", QStringLiteral("book"),
        { { QStringLiteral("name"), name }, { QStringLiteral("description"), description },
            { QStringLiteral("currency"), toWire(currency) } });
}

AccountParty SignedInWorld::addParty(const QString &name, const QString &phone, const QString &bookId)
{
    // With no book named, the party goes to the one `bookId()` gives, which is why `signUp()`
    // makes the books first.
    return madeRecord<AccountParty>(m_service, m_token, "party", QStringLiteral("accountParty"),
        { { QStringLiteral("name"), name },
            { QStringLiteral("bookId"), bookId.isEmpty() ? this->bookId() : bookId },
            { QStringLiteral("phoneNumber"), phone } });
}

QStringList SignedInWorld::partyIds() const
{
    QStringList ids;
    for (const AccountParty &party : m_parties)
        ids.append(party.id);
    return ids;
}

QString SignedInWorld::made(const QString &what, const QString &path, const QJsonObject &body)
{
    const auto reply = m_service.postJson(path, body, m_token);
    const QString id = reply.json.value(QStringLiteral("id")).toString();
    // Status 200 without an id is warned about too, and the caller gets an empty id in both cases,
    // the one sign of failure it checks.
    if (reply.status != 200 || id.isEmpty())
        qWarning() << "SignedInWorld: no" << what << body << reply.status << reply.json;
    return reply.status == 200 ? id : QString();
}
