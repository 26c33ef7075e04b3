// The replies of every call family carry the keys, in the kinds, that the
// app's record readers require.
#include "ServiceCalls.h"
#include "ServiceFixture.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

// Runs a real service through the fixture and checks the status, key kinds and selected values of
// its JSON replies and served photos. initTestCase starts the service, writes a photo file, signs
// up one user and seeds a ledger; the tests then share that user's token, calls and seeded ids. Qt
// Test runs the slots in declaration order, and some tests count seeded rows, so records added to
// the seed must be removed again or added by a later test. The predicates in the unnamed namespace
// describe the reply records, and allOf applies them to lists.
class ServiceContractTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signInRepliesCarryTheUserAndToken();
    void profileAndLogout();
    void bookReplies();
    void partyAndNoteReplies();
    void entryReplies();
    void goodsReplies();
    void bankReplies();
    void photosAreServedToTheirOwnerOnly();
    // Qt Test finds this table by its _data suffix and runs the test of the same name once for
    // each row.
    void anEditKeepsReplacesOrRemovesThePhoto_data();
    void anEditKeepsReplacesOrRemovesThePhoto();
    // Stays last because it restarts the service; m_calls was built from the address known before
    // that restart.
    void dataSurvivesRestart();

private:
    // The status and body of a photo's address fetched with this token.
    std::pair<int, QByteArray> fetchPhoto(const QString &path, const QString &token);

    // Declared first among the fields, so it is destroyed last, after the calls that talk to it.
    ServiceFixture m_service;
    // Holds the photo file. The directory is deleted with this object, so it has to live as long
    // as tests upload from m_photo.
    QTemporaryDir m_files;
    QString m_photo;
    QString m_token;
    // A pointer because the base address and the token exist only once initTestCase has started
    // the service and created the user.
    std::unique_ptr<ServiceCalls> m_calls;
    // Ids of the seeded records, filled once. Tests may edit these records but must not delete
    // them, since later tests look them up again.
    SeededLedger m_seed;
};

namespace {

// The warehouse is checked in a second step because the first only sees that it is an object. A
// missing warehouse turns into an empty object and fails on its id. Other keys are allowed: a
// login reply must pass here and also carry a token.
bool isUser(const QJsonObject &user)
{
    return hasKinds(user,
               { { "id", Kind::String }, { "name", Kind::String }, { "phoneNumber", Kind::String },
                   { "smsCredit", Kind::Integer }, { "cardNumber", Kind::OptionalString },
                   { "cardHolder", Kind::OptionalString }, { "bookList", Kind::Array },
                   { "bankList", Kind::Array }, { "wareHouse", Kind::Object } })
        && hasKinds(
            user.value("wareHouse").toObject(), { { "id", Kind::String }, { "commodities", Kind::Array } });
}

bool isBook(const QJsonObject &book)
{
    return hasKinds(book,
        { { "id", Kind::String }, { "name", Kind::String }, { "currency", Kind::String },
            { "description", Kind::String }, { "debtSum", Kind::Integer }, { "claimSum", Kind::Integer } });
}

// The book is a plain id string here. The party nested in a bank transaction has an object in that
// place, so this check does not fit it.
bool isParty(const QJsonObject &party)
{
    return hasKinds(party,
        { { "id", Kind::String }, { "name", Kind::String }, { "phoneNumber", Kind::String },
            { "debtSum", Kind::Integer }, { "claimSum", Kind::Integer }, { "updatedAt", Kind::String },
            { "book", Kind::String } });
}

// The amount is any number, so goods can be counted in fractions, while the price has to be a
// whole number.
bool isMovement(const QJsonObject &line)
{
    return hasKinds(line,
        { { "id", Kind::String }, { "commodity", Kind::String }, { "amount", Kind::Number },
            { "price", Kind::Integer }, { "date", Kind::String }, { "type", Kind::String },
            { "unit", Kind::OptionalString }, { "accountPartyName", Kind::OptionalString },
            { "bookName", Kind::OptionalString }, { "imageId", Kind::OptionalString },
            { "imageType", Kind::OptionalString }, { "description", Kind::OptionalString } });
}

// Checks the entry's own keys first and then its goods lines. An entry without goods still needs
// the commodities key, with an empty array, and passes the loop untouched.
bool isEntry(const QJsonObject &entry)
{
    // The bank and its transaction are optional because an entry can be made without a bank; the
    // party and the book are required.
    if (!hasKinds(entry,
            { { "id", Kind::String }, { "cost", Kind::Integer }, { "accountParty", Kind::String },
                { "book", Kind::String }, { "commodities", Kind::Array }, { "haveCommodity", Kind::Bool },
                { "bank", Kind::OptionalString }, { "bankTransaction", Kind::OptionalString },
                { "description", Kind::OptionalString }, { "date", Kind::String },
                { "imageId", Kind::OptionalString }, { "imageType", Kind::OptionalString },
                { "type", Kind::OptionalString }, { "ioType", Kind::String } }))
        return false;
    for (const QJsonValue &line : entry.value("commodities").toArray()) {
        if (!line.isObject() || !isMovement(line.toObject()))
            return false;
    }
    return true;
}

// Prices are not part of this check; goodsReplies reads sellPrice and buyPrice itself.
bool isCommodity(const QJsonObject &commodity)
{
    return hasKinds(commodity,
        { { "id", Kind::String }, { "name", Kind::String }, { "unit", Kind::String },
            { "description", Kind::String }, { "amount", Kind::Number }, { "imageId", Kind::OptionalString },
            { "imageType", Kind::OptionalString } });
}

bool isBank(const QJsonObject &bank)
{
    return hasKinds(bank,
        { { "id", Kind::String }, { "name", Kind::String }, { "description", Kind::String },
            { "balance", Kind::Integer } });
}

// The accountParty and bookTransaction objects of a linked transaction are left out here, and
// bankReplies checks them on the one transaction that must have them.
bool isBankTransaction(const QJsonObject &transaction)
{
    return hasKinds(transaction,
        { { "id", Kind::String }, { "cost", Kind::Integer }, { "bank", Kind::String },
            { "date", Kind::String }, { "ioType", Kind::String }, { "type", Kind::OptionalString },
            { "description", Kind::OptionalString }, { "imageId", Kind::OptionalString },
            { "imageType", Kind::OptionalString } });
}

// True for an empty array, so a test that depends on rows being there compares the size or looks
// for an id as well. An element that is not an object fails before the check is called.
template <typename Check>
bool allOf(const QJsonArray &array, Check check)
{
    return std::all_of(array.begin(), array.end(),
        [&](const QJsonValue &value) { return value.isObject() && check(value.toObject()); });
}

} // namespace

void ServiceContractTest::initTestCase()
{
    QVERIFY(m_service.start());
    m_photo = m_files.filePath(QStringLiteral("receipt.jpg"));
    QFile photo(m_photo);
    // The file must exist before seedLedger, which is given its path.
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // The explicit length covers the whole literal: 4 escaped bytes and 18 plain characters make
    // 22.
    photo.write(QByteArray("\xFF\xD8\xFF\xE0 not really a jpeg", 22));
    // Closing flushes the bytes to disk, so that whoever opens the path next reads the full file.
    photo.close();
    m_token = m_service.createUser(
        QStringLiteral("09120000001"), QStringLiteral("secret1"), QStringLiteral("علی"));
    QVERIFY(!m_token.isEmpty());
    m_calls = std::make_unique<ServiceCalls>(m_service.baseAddress(), m_token);
    m_seed = seedLedger(*m_calls, m_photo);
    // A failure in initTestCase makes Qt Test skip the remaining tests, so they can rely on the
    // seeded ids without checking them again.
    QVERIFY(!m_seed.entry.isEmpty());
}

void ServiceContractTest::signInRepliesCarryTheUserAndToken()
{
    // An empty token stands for a caller who has not signed in.
    ServiceCalls anonymous(m_service.baseAddress(), QString());
    const auto login = anonymous.post(QStringLiteral("users/login"),
        QJsonObject { { "phoneNumber", "09120000001" }, { "password", "secret1" } });
    QCOMPARE(login.status, 200);
    QVERIFY(isUser(login.object()));
    QVERIFY(login.object().value("token").toString().size() >= 43);
    // A second sign-in of the same user hands out a new token. The fetch below still uses the old
    // one and must get 200, so signing in again does not end the earlier session.
    QVERIFY(login.object().value("token").toString() != m_token);

    const auto fetched = m_calls->get(QStringLiteral("users"));
    QCOMPARE(fetched.status, 200);
    QVERIFY(isUser(fetched.object()));
    const QJsonObject user = fetched.object();
    // isUser only sees that the lists are arrays, so their contents are checked here, down to the
    // parties and entries inside the books.
    QVERIFY(allOf(user.value("bookList").toArray(), [](const QJsonObject &book) {
        return isBook(book) && allOf(book.value("accountPartyList").toArray(), isParty)
            && allOf(book.value("bookTransactions").toArray(), isEntry);
    }));
    QVERIFY(allOf(user.value("bankList").toArray(), isBank));
    QVERIFY(allOf(user.value("wareHouse").toObject().value("commodities").toArray(), isCommodity));

    // Same phone number with one character of the password changed, so only the password can cause
    // the 401.
    const auto wrong = anonymous.post(QStringLiteral("users/login"),
        QJsonObject { { "phoneNumber", "09120000001" }, { "password", "secret2" } });
    QCOMPARE(wrong.status, 401);
    QVERIFY(!wrong.message().isEmpty());

    // A pending sign-up verifies with the code sent to its phone.
    QCOMPARE(anonymous
                 .post(QStringLiteral("users/signup"),
                     QJsonObject { { "name", "رضا" }, { "phoneNumber", "09120000009" },
                         { "password", "secret9" }, { "gateWay", "Direct" } })
                 .status,
        200);
    // The code is read from the fixture, because the sign-up reply is only checked for its status.
    const QString code = m_service.verificationCode(QStringLiteral("09120000009"));
    QCOMPARE(code.size(), 4);
    const auto verified = anonymous.post(QStringLiteral("users/verifyCode"),
        QJsonObject { { "phoneNumber", "09120000009" }, { "verifyCode", code } });
    QCOMPARE(verified.status, 200);
    QVERIFY(isUser(verified.object()));
}

void ServiceContractTest::profileAndLogout()
{
    // Uses a user of its own: logging out ends the token, and doing that to m_token would make the
    // later tests fail with 401.
    const QString token = m_service.createUser(
        QStringLiteral("09120000002"), QStringLiteral("secret2"), QStringLiteral("مینا"));
    ServiceCalls calls(m_service.baseAddress(), token);
    const auto edited = calls.patch(QStringLiteral("user"), {},
        QJsonObject { { "name", "مینا احمدی" }, { "cardNumber", "6037991234567890" }, { "cardHolder", "" } });
    QCOMPARE(edited.status, 200);
    // isUser is not used because the profile reply is not required to carry the books, banks and
    // warehouse.
    QVERIFY(hasKinds(edited.object(),
        { { "id", Kind::String }, { "name", Kind::String }, { "phoneNumber", Kind::String },
            { "smsCredit", Kind::Integer }, { "cardNumber", Kind::OptionalString },
            { "cardHolder", Kind::OptionalString } }));
    QCOMPARE(edited.object().value("cardNumber").toString(), QStringLiteral("6037991234567890"));

    const auto out = calls.post(QStringLiteral("users/logout"));
    QCOMPARE(out.status, 200);
    QCOMPARE(out.message(), QStringLiteral("خروج از حساب با موفقیت انجام شد"));
    // The same token as before the logout, now expected to be refused.
    const auto after = calls.get(QStringLiteral("users"));
    QCOMPARE(after.status, 401);
    QVERIFY(!after.message().isEmpty());
}

void ServiceContractTest::bookReplies()
{
    const auto made = m_calls->post(QStringLiteral("book"),
        QJsonObject { { "name", "دفتر دوم" }, { "description", "x" }, { "currency", "تومان" } });
    QCOMPARE(made.status, 200);
    QVERIFY(isBook(made.object()));
    QCOMPARE(made.object().value("currency").toString(), QStringLiteral("تومان"));
    const auto edited = m_calls->patch(QStringLiteral("book"), ServiceCalls::id(made.id()),
        QJsonObject { { "name", "دفتر سوم" }, { "description", "" }, { "currency", "ریال" } });
    QCOMPARE(edited.status, 200);
    QVERIFY(isBook(edited.object()));
    QCOMPARE(edited.object().value("name").toString(), QStringLiteral("دفتر سوم"));
    // Takes the name the book got from the edit, not the one it was made with, so the conflict
    // must be found against current names.
    const auto duplicate = m_calls->post(QStringLiteral("book"),
        QJsonObject { { "name", "دفتر سوم" }, { "description", "" }, { "currency", "ریال" } });
    QCOMPARE(duplicate.status, 409);
    const auto deleted = m_calls->del(QStringLiteral("book"), ServiceCalls::id(made.id()));
    QCOMPARE(deleted.status, 200);
    QVERIFY(isBook(deleted.object()));
    // Deleting the same id twice gives 404 the second time, not a repeated 200.
    QCOMPARE(m_calls->del(QStringLiteral("book"), ServiceCalls::id(made.id())).status, 404);
}

void ServiceContractTest::partyAndNoteReplies()
{
    const auto parties = m_calls->get(QStringLiteral("book/ap"), ServiceCalls::id(m_seed.book));
    QCOMPARE(parties.status, 200);
    QVERIFY(parties.json.isArray());
    QVERIFY(allOf(parties.array(), isParty));

    const auto made = m_calls->post(QStringLiteral("accountParty"),
        QJsonObject { { "name", "سارا" }, { "bookId", m_seed.book }, { "phoneNumber", "09350000000" } });
    QCOMPARE(made.status, 200);
    QVERIFY(isParty(made.object()));
    // The name is sent with a blank on both sides and the phone number is emptied, which the
    // service must accept.
    const auto edited = m_calls->patch(QStringLiteral("accountParty"), ServiceCalls::id(made.id()),
        QJsonObject { { "name", " سارا " }, { "phoneNumber", "" }, { "book", m_seed.book } });
    QCOMPARE(edited.status, 200);
    // Kept without the blanks around it.
    QCOMPARE(edited.object().value("name").toString(), QStringLiteral("سارا"));
    // The list comes oldest first: the app reverses it.
    const QJsonArray after = m_calls->get(QStringLiteral("book/ap"), ServiceCalls::id(m_seed.book)).array();
    QCOMPARE(after.last().toObject().value("id").toString(), made.id());

    const auto notes = m_calls->get(QStringLiteral("accountParty/note"), ServiceCalls::id(m_seed.party));
    QCOMPARE(notes.status, 200);
    QVERIFY(allOf(notes.array(), [](const QJsonObject &note) {
        return hasKinds(note,
            { { "id", Kind::String }, { "text", Kind::String }, { "date", Kind::String },
                { "accountParty", Kind::String } });
    }));
    // Attached to the party made above, not the seeded one, and deleted again before that party
    // is.
    const auto note = m_calls->post(QStringLiteral("accountParty/note"),
        QJsonObject {
            { "text", "تماس بگیرم" }, { "accountParty", made.id() }, { "date", "2024-04-01T08:30:00.000" } });
    QCOMPARE(note.status, 200);
    // The date must come back character for character, with its milliseconds and without a zone
    // added.
    QCOMPARE(note.object().value("date").toString(), QStringLiteral("2024-04-01T08:30:00.000"));
    QCOMPARE(m_calls->del(QStringLiteral("accountParty/note"), ServiceCalls::id(note.id())).id(), note.id());

    const auto deleted = m_calls->del(QStringLiteral("accountParty"), ServiceCalls::id(made.id()));
    QCOMPARE(deleted.status, 200);
    QVERIFY(isParty(deleted.object()));
}

void ServiceContractTest::entryReplies()
{
    const auto listed = m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_seed.book));
    QCOMPARE(listed.status, 200);
    QVERIFY(allOf(listed.array(), isEntry));

    // The two ids go in the request body, although this is a GET.
    const auto ofParty = m_calls->get(QStringLiteral("accountParty/transactions"), {},
        QJsonObject { { "book", m_seed.book }, { "accountParty", m_seed.party } });
    QCOMPARE(ofParty.status, 200);
    // Holds because the tests before this one leave no entries on the seeded party. The photo test
    // does leave some, so it has to run later.
    QCOMPARE(ofParty.array().size(), 1);
    const QJsonObject invoice = ofParty.array().first().toObject();
    QVERIFY(isEntry(invoice));
    QCOMPARE(invoice.value("haveCommodity").toBool(), true);
    QCOMPARE(invoice.value("bank").toString(), m_seed.bank);
    const QJsonObject line = invoice.value("commodities").toArray().first().toObject();
    QCOMPARE(line.value("type").toString(), QStringLiteral("out"));
    QCOMPARE(line.value("accountPartyName").toString(), QStringLiteral("حسن"));

    // A plain entry without photo, bank, lines, kind or SMS flag, as the app sends it.
    const auto plain = m_calls->post(QStringLiteral("book/transaction"),
        ServiceCalls::form({ { "image", QVariant() }, { "description", "" }, { "ioType", "in" },
            { "accountParty", m_seed.party }, { "cost", 250 }, { "date", "2024-03-04T12:00:00.000" },
            { "book", m_seed.book }, { "type", QVariant() }, { "sendNotificationSms", QVariant() } }));
    QCOMPARE(plain.status, 200);
    QVERIFY(isEntry(plain.object()));
    QCOMPARE(plain.object().value("haveCommodity").toBool(), false);
    // The key must be present with a null value: a missing key reads as undefined, for which
    // isNull is false.
    QVERIFY(plain.object().value("bank").isNull());

    // Changes the cost from 250 to 300, leaves the date blank and names a bank for the first time.
    const auto edited = m_calls->patch(QStringLiteral("book/transaction"), ServiceCalls::id(plain.id()),
        ServiceCalls::form({ { "image", QVariant() }, { "description", "ویرایش" }, { "ioType", "in" },
            { "accountParty", m_seed.party }, { "cost", 300 }, { "date", QVariant() },
            { "book", m_seed.book }, { "bank", m_seed.bank } }));
    QCOMPARE(edited.status, 200);
    QCOMPARE(edited.object().value("cost").toInteger(), 300);
    // A blank date in an edit keeps the stored one and does not clear it or set the current time.
    QCOMPARE(edited.object().value("date").toString(), QStringLiteral("2024-03-04T12:00:00.000"));
    // Naming a bank on an entry that had none must also create the matching bank transaction.
    QVERIFY(edited.object().value("bankTransaction").isString());

    // The entry id travels in the body beside the book, unlike the edit above, which passes it
    // through ServiceCalls::id.
    const auto deleted = m_calls->del(QStringLiteral("book/transaction"), {},
        QJsonObject { { "book", m_seed.book }, { "id", plain.id() } });
    QCOMPARE(deleted.status, 200);
    QVERIFY(isEntry(deleted.object()));
    QCOMPARE(deleted.id(), plain.id());
}

void ServiceContractTest::goodsReplies()
{
    const auto movements = m_calls->get(QStringLiteral("warehouse/io"), ServiceCalls::id(m_seed.commodity));
    QCOMPARE(movements.status, 200);
    // The count is taken before this test adds its own movement, which it removes again below.
    QCOMPARE(movements.array().size(), 2); // the stock-in and the invoice line
    QVERIFY(allOf(movements.array(), isMovement));

    const auto edited = m_calls->patch(QStringLiteral("commodity"), ServiceCalls::id(m_seed.commodity),
        ServiceCalls::form({ { "image", QVariant() }, { "name", "قند" }, { "description", "سفید" },
            { "unit", "کیلو" }, { "amount", QVariant() }, { "sellPrice", QVariant() } }));
    QCOMPARE(edited.status, 200);
    QVERIFY(isCommodity(edited.object()));
    // A sale price left out keeps the stored one.
    QCOMPARE(edited.object().value("sellPrice").toInteger(), 70);

    const auto out = m_calls->post(QStringLiteral("warehouse/io"),
        QJsonObject { { "amount", 1 }, { "price", 80 }, { "type", "out" }, { "commodity", m_seed.commodity },
            { "description", "" } });
    QCOMPARE(out.status, 200);
    QVERIFY(isMovement(out.object()));
    // The delete names the commodity in the body as well as the movement's id.
    const auto removed = m_calls->del(QStringLiteral("warehouse/io"), ServiceCalls::id(out.id()),
        QJsonObject { { "commodity", m_seed.commodity } });
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.id(), out.id());

    const auto made = m_calls->post(QStringLiteral("commodity"),
        ServiceCalls::form(
            { { "image", QVariant() }, { "name", "چای" }, { "description", QVariant() }, { "unit", "بسته" },
                { "amount", QVariant() }, { "sellPrice", QVariant() }, { "buyPrice", QVariant() } }));
    QCOMPARE(made.status, 200);
    QVERIFY(isCommodity(made.object()));
    // A purchase price left blank stays null and is not turned into 0, whereas a bank's null
    // balance does become 0.
    QVERIFY(made.object().value("buyPrice").isNull());
    const auto deleted = m_calls->del(QStringLiteral("commodity"), ServiceCalls::id(made.id()));
    QCOMPARE(deleted.status, 200);
    QVERIFY(isCommodity(deleted.object()));
}

void ServiceContractTest::bankReplies()
{
    const auto banks = m_calls->get(QStringLiteral("bank"));
    QCOMPARE(banks.status, 200);
    QVERIFY(allOf(banks.array(), isBank));

    const auto transactions
        = m_calls->get(QStringLiteral("bank/transactions"), ServiceCalls::id(m_seed.bank));
    QCOMPARE(transactions.status, 200);
    QVERIFY(allOf(transactions.array(), isBankTransaction));
    // The entry's own bank transaction names its party, book and entry.
    const auto linked = std::find_if(
        transactions.array().begin(), transactions.array().end(), [&](const QJsonValue &value) {
            return value.toObject().value("id").toString() == m_seed.entryBankTransaction;
        });
    QVERIFY(linked != transactions.array().end());
    // A missing party reads as an empty object, so the kind checks below also fail when the link
    // is absent.
    const QJsonObject party = linked->toObject().value("accountParty").toObject();
    QVERIFY(hasKinds(party, { { "id", Kind::String }, { "name", Kind::String }, { "book", Kind::Object } }));
    QVERIFY(hasKinds(party.value("book").toObject(), { { "name", Kind::String } }));
    QVERIFY(isEntry(linked->toObject().value("bookTransaction").toObject()));

    const auto made = m_calls->post(QStringLiteral("bank"),
        QJsonObject { { "name", "ملی" }, { "description", "" }, { "balance", QJsonValue::Null } });
    QCOMPARE(made.status, 200);
    // A null opening balance is stored as 0.
    QCOMPARE(made.object().value("balance").toInteger(), 0);
    const auto edited = m_calls->patch(QStringLiteral("bank"), ServiceCalls::id(made.id()),
        QJsonObject { { "name", "ملی" }, { "description", "جاری" } });
    QCOMPARE(edited.status, 200);
    QVERIFY(isBank(edited.object()));
    // Takes 40 out of a bank whose balance is 0 and expects 200, so the balance does not limit
    // withdrawals.
    const auto withdrawal = m_calls->post(QStringLiteral("bank/transaction"),
        ServiceCalls::form(
            { { "image", QVariant() }, { "description", "" }, { "ioType", "out" }, { "cost", 40 },
                { "type", "چک" }, { "date", "2024-03-05T10:00:00.000" }, { "bank", made.id() } }));
    QCOMPARE(withdrawal.status, 200);
    QVERIFY(isBankTransaction(withdrawal.object()));
    // The withdrawal is removed first, so the bank is deleted without transactions.
    const auto removed = m_calls->del(QStringLiteral("bank/transaction"), ServiceCalls::id(withdrawal.id()),
        QJsonObject { { "bank", made.id() } });
    QCOMPARE(removed.status, 200);
    QVERIFY(isBankTransaction(removed.object()));
    const auto deleted = m_calls->del(QStringLiteral("bank"), ServiceCalls::id(made.id()));
    QCOMPARE(deleted.status, 200);
    QVERIFY(isBank(deleted.object()));
}

// Sends one GET and blocks until it finishes. It makes no test checks itself, because QVERIFY and
// QCOMPARE return without a value and cannot be used in a function that returns a pair.
std::pair<int, QByteArray> ServiceContractTest::fetchPhoto(const QString &path, const QString &token)
{
    QNetworkAccessManager network;
    // The path is relative, so it replaces whatever follows the last slash of the base address.
    QNetworkRequest request(m_service.baseAddress().resolved(QUrl(path)));
    // With an empty token the header is left out altogether, which gives the request of a caller
    // who is not signed in.
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // Declared after the manager so that it is destroyed first. The manager is the reply's parent
    // and would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // Runs an event loop while waiting; without one the reply would not make progress.
    QCoro::waitFor(qCoro(reply.get()).waitForFinished());
    // When no HTTP answer arrives the attribute is empty and the status becomes 0, which matches
    // none of the expected codes.
    return std::make_pair(
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
}

void ServiceContractTest::photosAreServedToTheirOwnerOnly()
{
    QFile photo(m_photo);
    QVERIFY(photo.open(QIODevice::ReadOnly));
    const QByteArray bytes = photo.readAll();

    const auto owner = fetchPhoto(m_seed.imagePath, m_token);
    QCOMPARE(owner.first, 200);
    // The photo must come back byte for byte, not converted or compressed.
    QCOMPARE(owner.second, bytes);
    QCOMPARE(fetchPhoto(m_seed.imagePath, QString()).first, 401);
    const QString other = m_service.createUser(
        QStringLiteral("09120000003"), QStringLiteral("secret3"), QStringLiteral("نیما"));
    // A signed-in stranger gets 404, the same status as for a photo that was removed, so the
    // answer does not tell that the photo exists.
    QCOMPARE(fetchPhoto(m_seed.imagePath, other).first, 404);
}

void ServiceContractTest::anEditKeepsReplacesOrRemovesThePhoto_data()
{
    QTest::addColumn<bool>("newPhoto");
    // An invalid QVariant means the field is not sent at all, which differs from sending the text
    // "false".
    QTest::addColumn<QVariant>("removeImage");
    QTest::addColumn<bool>("keepsOld");
    QTest::addColumn<bool>("hasPhoto");

    QTest::newRow("neither: the photo stays") << false << QVariant() << true << true;
    QTest::newRow("removal not asked") << false << QVariant(QStringLiteral("false")) << true << true;
    QTest::newRow("removed") << false << QVariant(QStringLiteral("true")) << false << false;
    // The replacement is the same file with the same bytes, yet it has to get a new address.
    QTest::newRow("replaced") << true << QVariant() << false << true;
    // When both are sent the new photo wins: the old one goes and the entry still has a photo.
    QTest::newRow("removed and a new one picked")
        << true << QVariant(QStringLiteral("true")) << false << true;
}

void ServiceContractTest::anEditKeepsReplacesOrRemovesThePhoto()
{
    QFETCH(bool, newPhoto);
    QFETCH(QVariant, removeImage);
    QFETCH(bool, keepsOld);
    QFETCH(bool, hasPhoto);

    // Takes the form by value, so the caller's copy stays without the photo.
    const auto withPhoto = [this](MultipartBody form) {
        form.prepend({ QStringLiteral("image"), MultipartFile { m_photo, QStringLiteral("image/jpg") } });
        return form;
    };
    // Builds the address from the id and the type, with nothing between them. Without a photo both
    // read as empty and the result is just "transaction/", which cannot equal the old address.
    const auto photoPath = [](const QJsonObject &entry) {
        return QStringLiteral("transaction/") + entry.value("imageId").toString()
            + entry.value("imageType").toString();
    };
    // Each row makes its own entry with a photo, so one row's edit cannot disturb the next. The
    // entries stay on the seeded party afterwards.
    const auto made = m_calls->post(QStringLiteral("book/transaction"),
        withPhoto(ServiceCalls::form({ { "description", "" }, { "ioType", "in" },
            { "accountParty", m_seed.party }, { "cost", 250 }, { "date", "2024-03-04T12:00:00.000" },
            { "book", m_seed.book }, { "type", QVariant() }, { "sendNotificationSms", QVariant() } })));
    QCOMPARE(made.status, 200);
    const QString oldPath = photoPath(made.object());
    // Shows that the old photo was served before the edit, so a later 404 must come from the edit.
    QCOMPARE(fetchPhoto(oldPath, m_token).first, 200);

    MultipartBody edit = ServiceCalls::form({ { "description", "" }, { "ioType", "in" },
        { "accountParty", m_seed.party }, { "cost", 250 }, { "date", QVariant() }, { "book", m_seed.book } });
    if (removeImage.isValid())
        edit.append({ QStringLiteral("removeImage"), removeImage });
    // Without a new photo the image field is still sent, but blank, and a blank one must not count
    // as a removal.
    if (newPhoto)
        edit = withPhoto(edit);
    else
        edit.prepend({ QStringLiteral("image"), QVariant() });
    const auto edited = m_calls->patch(QStringLiteral("book/transaction"), ServiceCalls::id(made.id()), edit);
    QCOMPARE(edited.status, 200);

    // Reads the entry back from the book's list, so the outcome is checked on what was stored as
    // well as on the edit's reply.
    const QJsonObject listed = [&] {
        const auto list = m_calls->get(QStringLiteral("book/transactions"), ServiceCalls::id(m_seed.book));
        for (const auto &entry : list.array()) {
            if (entry.toObject().value("id").toString() == made.id())
                return entry.toObject();
        }
        return QJsonObject();
    }();
    for (const QJsonObject &entry : { edited.object(), listed }) {
        QCOMPARE(entry.value("imageId").isString(), hasPhoto);
        QCOMPARE(photoPath(entry) == oldPath, keepsOld);
    }
    // A replaced or removed photo must stop being served, not merely be unlinked from the entry.
    // In the "replaced" row the old address gives 404 and the new one 200.
    QCOMPARE(fetchPhoto(oldPath, m_token).first, keepsOld ? 200 : 404);
    if (hasPhoto)
        QCOMPARE(fetchPhoto(photoPath(listed), m_token).first, 200);
}

void ServiceContractTest::dataSurvivesRestart()
{
    // Has to be read before the restart, as it is the state compared with afterwards.
    const QJsonObject before = m_calls->get(QStringLiteral("users")).object();
    QVERIFY(m_service.restart());
    // Built anew because the base address is asked for again after the restart. The token is the
    // old one, so sessions have to survive too.
    ServiceCalls again(m_service.baseAddress(), m_token);
    const auto after = again.get(QStringLiteral("users"));
    QCOMPARE(after.status, 200);
    // Compares the whole reply, nested lists included, so a changed order of rows fails as well.
    QCOMPARE(after.object(), before);
}

// Creates a core application without a GUI, which is enough for the network calls and their event
// loop. The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ServiceContractTest)
#include "ServiceContractTest.moc"
