// Malformed, mistyped, incomplete, oversize and unauthorised requests get a
// 4xx with a Persian {"message"} and leave the stored data as it was; what
// the app's forms may legitimately send is kept, cleaned of the marks and
// controls that draw nothing at either end.
#include "ServiceFixture.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <httplib.h>

namespace {

// None sends neither body nor content type, Raw sends the column's bytes as they stand, and Form
// has refusedWithMessage() build a multipart body out of the column's lines.
enum class Body { None, Raw, Form };

// Gives an empty string when the reply is not JSON, is not an object or has no text under
// "message", so such a reply fails the comparison with a row's expected text instead of crashing.
QString message(const std::string &body)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .object()
        .value(QStringLiteral("message"))
        .toString();
}

} // namespace

// Lets Body travel through the test table's typed columns and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and after the enum is complete.
Q_DECLARE_METATYPE(Body)

class ServiceBadRequestTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, and a failed check here stops the run, so the rows
    // can count on the token, party and commodity being there.
    void initTestCase();
    // Qt Test pairs a slot with its table by the _data suffix; renaming one without the other
    // leaves the test with no rows to fetch.
    void refusedWithMessage_data();
    void refusedWithMessage();
    // Slots run in the order they are declared, so these rows, which do add data to the same user,
    // come after the refusals.
    void keptAsCleaned_data();
    void keptAsCleaned();

private:
    // Returns the reply's bytes unparsed, so a comparison also notices a change in order or
    // formatting. Without a reply it returns an empty string.
    [[nodiscard]] std::string snapshot();
    [[nodiscard]] int storedFiles() const;

    ServiceFixture m_service;
    // The token and the three ids are filled once in initTestCase() and then only read. They
    // differ from run to run, so the tables name them by placeholders that the test bodies swap
    // for the real values.
    QString m_token;
    QString m_book;
    QString m_party;
    QString m_commodity;
};

void ServiceBadRequestTest::initTestCase()
{
    // Has to come first: the user, book, party and commodity below are created by requests to the
    // running service.
    QVERIFY(m_service.start());
    m_token = m_service.createUser(
        QStringLiteral("09120000021"), QStringLiteral("secret1"), QStringLiteral("کاربر"));
    QVERIFY(!m_token.isEmpty());
    // The "duplicate book" row posts this same name and currency again and expects a 409, so a
    // change of the name here must be made there too.
    const auto book = m_service.postJson(QStringLiteral("book"),
        { { "name", "دفتر" }, { "description", "" }, { "currency", "ریال" } }, m_token);
    m_book = book.json.value("id").toString();
    m_party = m_service
                  .postJson(QStringLiteral("accountParty"),
                      { { "name", "حسن" }, { "bookId", m_book }, { "phoneNumber", "" } }, m_token)
                  .json.value("id")
                  .toString();
    QVERIFY(!m_party.isEmpty());
    // Gives the stock movement in keptAsCleaned() a real commodity to refer to, since that request
    // must succeed.
    m_commodity = m_service
                      .postJson(QStringLiteral("commodity"),
                          { { "name", "واشر" }, { "unit", "عدد" }, { "sellPrice", 5 } }, m_token)
                      .json.value("id")
                      .toString();
    QVERIFY(!m_commodity.isEmpty());
}

// The whole of the user's data as the service returns it.
std::string ServiceBadRequestTest::snapshot()
{
    httplib::Client client("127.0.0.1", m_service.baseAddress().port());
    const auto reply = client.Get("/ac/users", { { "Authorization", "Bearer " + m_token.toStdString() } });
    return reply ? reply->body : std::string();
}

// Counts files at any depth under the data directory. Names and contents are not compared; the
// count is there to show that a refused request leaves no new file behind, such as an uploaded
// photo.
int ServiceBadRequestTest::storedFiles() const
{
    int count = 0;
    QDirIterator files(m_service.dataDirectory(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // hasNext() does not move the iterator, so without this call the loop would not end.
        files.next();
        ++count;
    }
    return count;
}

// Each row streams its values in the order of the columns added here; a value of another type than
// its column's makes Qt Test abort. PARTY and BOOK in a form are replaced later, in
// refusedWithMessage().
void ServiceBadRequestTest::refusedWithMessage_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Body>("kind");
    QTest::addColumn<QByteArray>("body"); // raw text, or "key=value" lines of a form
    QTest::addColumn<QString>("token"); // "valid", "none" or a literal token
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // A complete entry that rows copy and spoil in one place, so the refusal can be pinned to that
    // field. The replacements match text exactly, so rewording a field here, say cost=100 to
    // cost=200, would leave the rows that look for it unspoiled.
    const QString entryForm = QStringLiteral("description=\nioType=in\naccountParty=PARTY\ncost=100\n"
                                             "date=2024-01-01T10:00:00.000\nbook=BOOK\n");
    // Well-formed JSON with the needed keys, 11 × 1024 × 1024 bytes of name, so that size is what
    // gets it refused. The expected status is 413, not the 400 of a name that is merely too long.
    const QByteArray oversize
        = "{\"name\":\"" + QByteArray(11 * 1024 * 1024, 'x') + "\",\"currency\":\"ریال\"}";
    const QString badSession = QStringLiteral("نشست شما معتبر نیست، دوباره وارد حساب کاربری شوید");

    QTest::newRow("no token") << "GET"
                              << "users" << Body::None << QByteArray() << "none" << 401 << badSession;
    // A token other than the words "valid" and "none" is sent as written, which tests a proper
    // header whose token belongs to nobody.
    QTest::newRow("unknown token") << "GET"
                                   << "users" << Body::None << QByteArray() << "Zm9vYmFy" << 401
                                   << badSession;
    QTest::newRow("no token on a write")
        << "POST"
        << "book" << Body::Raw << QByteArray(R"({"name":"x","currency":"ریال"})") << "none" << 401
        << badSession;
    QTest::newRow("malformed json") << "POST"
                                    << "book" << Body::Raw << QByteArray(R"({"name": )") << "valid" << 400
                                    << "محتوای درخواست معتبر نیست";
    // This parses as JSON, unlike the row above, but is not an object; both get the same message.
    QTest::newRow("json array") << "POST"
                                << "book" << Body::Raw << QByteArray("[]") << "valid" << 400
                                << "محتوای درخواست معتبر نیست";
    // A key left out is reported as not sent, while the next row's key of the wrong type is
    // reported as not valid. Both messages name the key.
    QTest::newRow("missing key") << "POST"
                                 << "book" << Body::Raw << QByteArray(R"({"currency":"ریال"})") << "valid"
                                 << 400 << "مقدار «name» ارسال نشده است";
    QTest::newRow("wrong kind") << "POST"
                                << "book" << Body::Raw << QByteArray(R"({"name":5,"currency":"ریال"})")
                                << "valid" << 400 << "مقدار «name» معتبر نیست";
    QTest::newRow("blank book name") << "POST"
                                     << "book" << Body::Raw
                                     << QByteArray(R"({"name":"  ","currency":"ریال"})") << "valid" << 400
                                     << "نام دفتر را وارد کنید";
    QTest::newRow("unknown currency")
        << "POST"
        << "book" << Body::Raw << QByteArray(R"({"name":"y","currency":"دلار"})") << "valid" << 400
        << "مقدار «currency» معتبر نیست";
    // The request itself is in order and clashes with the book made in initTestCase(), hence 409
    // and not 400.
    QTest::newRow("duplicate book") << "POST"
                                    << "book" << Body::Raw
                                    << QByteArray(R"({"name":"دفتر","currency":"ریال"})") << "valid" << 409
                                    << "دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید";
    QTest::newRow("no id") << "PATCH"
                           << "book" << Body::Raw << QByteArray(R"({"name":"z","currency":"ریال"})")
                           << "valid" << 400 << "شناسه ارسال نشده است";
    // The other rows for this path send a form; here a JSON body is refused as a whole, before any
    // of its fields is named.
    QTest::newRow("entry as json") << "POST"
                                   << "book/transaction" << Body::Raw << QByteArray(R"({"cost":1})")
                                   << "valid" << 400 << "محتوای درخواست معتبر نیست";
    // A cost is a whole number, so 12.5 fails as a value and the message names the field. Zero, in
    // the next row, can be read as a number and gets the message about the amount instead.
    QTest::newRow("fractional cost") << "POST"
                                     << "book/transaction" << Body::Form
                                     << QString(entryForm).replace("cost=100", "cost=12.5").toUtf8()
                                     << "valid" << 400 << "مقدار «cost» معتبر نیست";
    QTest::newRow("zero cost") << "POST"
                               << "book/transaction" << Body::Form
                               << QString(entryForm).replace("cost=100", "cost=0").toUtf8() << "valid" << 400
                               << "مبلغ معتبر نیست";
    // Differs from the base form in letter case alone, which shows that the direction is matched
    // exactly.
    QTest::newRow("unknown direction")
        << "POST"
        << "book/transaction" << Body::Form << QString(entryForm).replace("ioType=in", "ioType=IN").toUtf8()
        << "valid" << 400 << "مقدار «ioType» معتبر نیست";
    QTest::newRow("not a date")
        << "POST"
        << "book/transaction" << Body::Form
        << QString(entryForm).replace("date=2024-01-01T10:00:00.000", "date=دیروز").toUtf8() << "valid" << 400
        << "مقدار «date» معتبر نیست";
    QTest::newRow("malformed lines") << "POST"
                                     << "book/transaction" << Body::Form
                                     << (entryForm + QStringLiteral("commodities=[{\"id\":1}]\n")).toUtf8()
                                     << "valid" << 400 << "مقدار «commodities» معتبر نیست";
    QTest::newRow("bad sms flag") << "POST"
                                  << "book/transaction" << Body::Form
                                  << (entryForm + QStringLiteral("sendNotificationSms=yes\n")).toUtf8()
                                  << "valid" << 400 << "مقدار «sendNotificationSms» معتبر نیست";
    // The upload comes with a party id that does not exist. The file count taken before and after
    // shows whether the photo was left on disk although the entry was refused.
    QTest::newRow("photo with an unknown party")
        << "POST"
        << "book/transaction" << Body::Form
        << (QString(entryForm).replace("accountParty=PARTY", "accountParty=0123456789abcdef01234567")
               + QStringLiteral("image=@photo\n"))
               .toUtf8()
        << "valid" << 404 << "طرف حساب پیدا نشد";
    // The commodity "c" is no id handed out by the service, so the expected message also shows
    // that the amount is checked before the commodity is looked up.
    QTest::newRow("quantity as text") << "POST"
                                      << "warehouse/io" << Body::Raw
                                      << QByteArray(R"({"amount":"2","price":5,"type":"in","commodity":"c"})")
                                      << "valid" << 400 << "مقدار «amount» معتبر نیست";
    QTest::newRow("fractional balance")
        << "POST"
        << "bank" << Body::Raw << QByteArray(R"({"name":"ملت","description":"","balance":1.5})") << "valid"
        << 400 << "مقدار «balance» معتبر نیست";
    // Ten digits, one fewer than the number initTestCase() signs up with. Sign-up needs no token,
    // hence "none".
    QTest::newRow("short phone") << "POST"
                                 << "users/signup" << Body::Raw
                                 << QByteArray(
                                        R"({"name":"a","phoneNumber":"0912000000","password":"secret1"})")
                                 << "none" << 400 << "یک شماره همراه معتبر وارد کنید";
    // Five characters, one short of the six the message asks for; the phone number is a fresh one,
    // so a clash with the existing user cannot be the reason.
    QTest::newRow("short password") << "POST"
                                    << "users/signup" << Body::Raw
                                    << QByteArray(
                                           R"({"name":"a","phoneNumber":"09120000099","password":"12345"})")
                                    << "none" << 400 << "طول رمزعبور حداقل باید ۶ کاراکتر باشد";
    // Amounts, prices and quantities the app never sends as zero or below.
    const QString bankForm = QStringLiteral("ioType=in\ncost=5\ndate=2024-01-01T10:00:00.000\nbank=x\n");
    // Adds a row that takes a form, swaps one piece of it and expects a 400 with the given text.
    // The form is copied before replace(), which edits in place, so the shared base stays intact
    // for the next row.
    const auto refusedAmount = [&](const char *row, const QString &path, const QString &form,
                                   const QString &from, const QString &to, const QString &text) {
        QTest::newRow(row) << "POST" << path << Body::Form << QString(form).replace(from, to).toUtf8()
                           << "valid" << 400 << text;
    };
    const QString badCost = QStringLiteral("مبلغ معتبر نیست");
    const QString badQuantity = QStringLiteral("مقدار معتبر نیست");
    refusedAmount("negative cost", "book/transaction", entryForm, "cost=100", "cost=-100", badCost);
    refusedAmount("negative bank cost", "bank/transaction", bankForm, "cost=5", "cost=-5", badCost);
    refusedAmount("zero bank cost", "bank/transaction", bankForm, "cost=5", "cost=0", badCost);
    // The goods lines are JSON inside one form field. They must stay on a single line, because
    // refusedWithMessage() splits the form at newlines.
    const QString lines
        = entryForm + QStringLiteral("commodities=[{\"id\":\"c\",\"amount\":1,\"price\":5}]\n");
    refusedAmount(
        "goods line of no quantity", "book/transaction", lines, "\"amount\":1", "\"amount\":0", badQuantity);
    refusedAmount(
        "goods line below zero", "book/transaction", lines, "\"amount\":1", "\"amount\":-1", badQuantity);
    refusedAmount("goods line of no price", "book/transaction", lines, "\"price\":5", "\"price\":0", badCost);
    refusedAmount("goods line of a price below zero", "book/transaction", lines, "\"price\":5",
        "\"price\":-5", badCost);
    // The app keeps stock in hundredths: less than one is refused.
    refusedAmount("goods line of a vanishing quantity", "book/transaction", lines, "\"amount\":1",
        "\"amount\":1e-320", badQuantity);
    // 0.004 is 0.4 of a hundredth and rounds to no stock at all, though it is greater than zero; a
    // test for zero or below would let it through.
    refusedAmount("goods line below a hundredth", "book/transaction", lines, "\"amount\":1",
        "\"amount\":0.004", badQuantity);
    // This path takes JSON, so the row is written out instead of going through refusedAmount(),
    // which builds forms.
    QTest::newRow("stock movement of a vanishing quantity")
        << "POST"
        << "warehouse/io" << Body::Raw
        << QByteArray(R"({"amount":1e-320,"price":5,"type":"in","commodity":"c"})") << "valid" << 400
        << badQuantity;
    // As many goods lines as an invoice document prints, and no more.
    QString tooManyLines;
    // Counting from 0 up to and including 2250 gives 2251 lines, one more than the message allows.
    for (int i = 0; i <= 2250; ++i)
        tooManyLines += QStringLiteral(R"({"id":"c","amount":1,"price":5},)");
    // A comma left at the end would make the array invalid JSON, and the row would then be refused
    // for its syntax and not for its length.
    tooManyLines.chop(1);
    refusedAmount("more goods lines than an invoice prints", "book/transaction", lines,
        QStringLiteral(R"([{"id":"c","amount":1,"price":5}])"),
        QLatin1Char('[') + tooManyLines + QLatin1Char(']'),
        QStringLiteral(
            "فاکتور بیش از ۲۲۵۰ ردیف کالا نمی‌تواند داشته باشد"));
    const QString commodity = QStringLiteral("name=کالا\nunit=عدد\namount=1\nsellPrice=5\nbuyPrice=4\n");
    refusedAmount("opening stock below zero", "commodity", commodity, "amount=1", "amount=-1", badQuantity);
    // None (0) is an opening stock; a speck that would show as none is not.
    for (const char *speck : { "1e-320", "5e-324", "0.001" }) {
        // The three values are above zero yet below 0.01. The label is a temporary, which is fine
        // because newRow() copies the name before the statement ends.
        refusedAmount(qPrintable(QStringLiteral("opening stock of %1").arg(QLatin1String(speck))),
            "commodity", commodity, "amount=1", QStringLiteral("amount=") + QLatin1String(speck),
            badQuantity);
    }
    // Past what a double keeps to the hundredth, however many are added up.
    refusedAmount(
        "opening stock past the largest", "commodity", commodity, "amount=1", "amount=1e15", badQuantity);
    refusedAmount("goods line past the largest", "book/transaction", lines, "\"amount\":1", "\"amount\":2e10",
        badQuantity);
    QTest::newRow("stock movement past the largest")
        << "POST"
        << "warehouse/io" << Body::Raw
        << QByteArray(R"({"amount":1e15,"price":5,"type":"in","commodity":"c"})") << "valid" << 400
        << badQuantity;
    // A number in a form is its digits alone: Qt's reading stops at a NUL.
    refusedAmount("cost followed by a NUL", "book/transaction", entryForm, "cost=100",
        QStringLiteral("cost=5") + QChar(0), QStringLiteral("مقدار «cost» معتبر نیست"));
    // Qt strings carry their length, so the NUL survives the conversions and reaches the service
    // as part of the value.
    refusedAmount("opening stock followed by a NUL", "commodity", commodity, "amount=1",
        QStringLiteral("amount=5") + QChar(0), QStringLiteral("مقدار «amount» معتبر نیست"));
    // Nor a sign or a blank around them (a newline written as \n here).
    const std::pair<const char *, QString> decorated[] = { { "a plus sign", QStringLiteral("+%1") },
        { "a tab after", QStringLiteral("%1\t") }, { "a newline after", QStringLiteral("%1\\n") },
        { "a no-break space after", QStringLiteral("%1\u00a0") }, { "a blank before", QStringLiteral(" %1") },
        { "a carriage return after", QStringLiteral("%1\r") } };
    // Six decorations on two fields make twelve rows. A real newline would cut the form line in
    // two, so it is spelled as a backslash and an n and turned back once the lines are split.
    for (const auto &[label, pattern] : decorated) {
        refusedAmount(qPrintable(QStringLiteral("cost with %1").arg(QLatin1String(label))),
            "book/transaction", entryForm, "cost=100",
            QStringLiteral("cost=") + pattern.arg(QLatin1String("5")),
            QStringLiteral("مقدار «cost» معتبر نیست"));
        // An opening stock may have a fraction, so 1.5 would pass undecorated; the cost rows above
        // use 5 because a cost must be whole.
        refusedAmount(qPrintable(QStringLiteral("opening stock with %1").arg(QLatin1String(label))),
            "commodity", commodity, "amount=1", QStringLiteral("amount=") + pattern.arg(QLatin1String("1.5")),
            QStringLiteral("مقدار «amount» معتبر نیست"));
    }
    // Below zero is refused, but a sale price of exactly 0 is accepted, as "commodity priced at
    // nothing" in the other table shows.
    refusedAmount("sale price below zero", "commodity", commodity, "sellPrice=5", "sellPrice=-5", badCost);
    refusedAmount("buy price below zero", "commodity", commodity, "buyPrice=4", "buyPrice=-4", badCost);

    // Names of only invisible marks are blank; texts are no longer than the
    // app's fields let them be.
    const QByteArray invisible = R"(\u200f\u200e\u200c\u200d\u200b\ufeff\u0000\u2066\u00a0 )";
    const auto refusedText = [&](const char *row, const QString &method, const QString &path,
                                 const QByteArray &json, const char *token, const QString &text) {
        QTest::newRow(row) << method << path << Body::Raw << json << token << 400 << text;
    };
    refusedText("invisible book name", "POST", "book", R"({"name":")" + invisible + R"(","currency":"ریال"})",
        "valid", QStringLiteral("نام دفتر را وارد کنید"));
    refusedText("nul bank name", "POST", "bank", R"({"name":"\u0000\u0000","balance":null})", "valid",
        QStringLiteral("نام را وارد کنید"));
    // "b" is not a real book id, so the expected message also shows that the name is checked
    // before the book is looked up.
    refusedText("invisible party name", "POST", "accountParty",
        R"({"name":")" + invisible + R"(","bookId":"b"})", "valid",
        QStringLiteral("نام طرف حساب را وارد کنید"));
    refusedText("invisible unit", "POST", "commodity", R"({"name":"کالا","unit":")" + invisible + R"("})",
        "valid", QStringLiteral("واحد را وارد کنید"));
    refusedText("invisible note", "POST", "accountParty/note",
        R"({"text":")" + invisible + R"(","accountParty":"p","date":"2024-01-01T10:00:00.000"})", "valid",
        QStringLiteral("متن یادداشت را وارد کنید"));
    refusedText("invisible sign-up name", "POST", "users/signup",
        R"({"name":")" + invisible + R"(","phoneNumber":"09120000098","password":"secret1"})", "none",
        QStringLiteral("نام و نام خانوادگی را وارد کنید"));
    refusedText("invisible profile name", "PATCH", "user", R"({"name":")" + invisible + R"("})", "valid",
        QStringLiteral("نام را وارد کنید"));
    // Marks with no letter to sit on, and the stand-in for an object, draw
    // nothing of a name either.
    refusedText("party name of marks alone", "POST", "accountParty",
        R"({"name":"\u064b\u0650 \u0651\u20dd","bookId":"b"})", "valid",
        QStringLiteral("نام طرف حساب را وارد کنید"));
    refusedText("book name of an object stand-in", "POST", "book",
        R"({"name":"\ufffc\u064e\ufffc","currency":"ریال"})", "valid",
        QStringLiteral("نام دفتر را وارد کنید"));
    // Builds the message for a given key, so these rows also check which field was blamed.
    const auto tooLong = [](const char *key) {
        return QStringLiteral("مقدار «%1» بیش از حد طولانی است").arg(QLatin1String(key));
    };
    // One letter over the limit: 33 of the same letter are kept in keptAsCleaned_data(). Each
    // letter takes two bytes in UTF-8, so the 34 make 68 bytes, and a limit counted in bytes would
    // fail the row of 33.
    const QByteArray name34 = QString(34, QChar(0x0628)).toUtf8();
    refusedText("2 MB bank name", "POST", "bank", R"({"name":")" + QByteArray(2 * 1024 * 1024, 'b') + R"("})",
        "valid", tooLong("name"));
    refusedText("long book name", "POST", "book", R"({"name":")" + name34 + R"(","currency":"ریال"})",
        "valid", tooLong("name"));
    refusedText("long book description", "POST", "book",
        R"({"name":"د","description":")" + QByteArray(78, 'd') + R"(","currency":"ریال"})", "valid",
        tooLong("description"));
    refusedText("long party name", "POST", "accountParty", R"({"name":")" + name34 + R"(","bookId":"b"})",
        "valid", tooLong("name"));
    // Twelve digits, one more than the mobile numbers used elsewhere here.
    refusedText("long party phone", "POST", "accountParty",
        R"({"name":"ن","phoneNumber":"091200000001","bookId":"b"})", "valid", tooLong("phoneNumber"));
    refusedText("long commodity name", "POST", "commodity",
        R"({"name":")" + QByteArray(37, 'c') + R"(","unit":"عدد"})", "valid", tooLong("name"));
    refusedText("long note", "POST", "accountParty/note",
        R"({"text":")" + QByteArray(89, 'n') + R"(","accountParty":"p","date":"2024-01-01T10:00:00.000"})",
        "valid", tooLong("text"));
    refusedText(
        "long profile name", "PATCH", "user", R"({"name":")" + name34 + R"("})", "valid", tooLong("name"));
    // A card number is its ASCII digits, as the app sends it.
    // Nothing is dropped from it to make it so: not a NUL, a mark that draws
    // nothing or a blank.
    for (const char *card : { "6037abcd12345678", "۶۰۳۷۹۹۱۲۳۴۵۶۷۸۹۰", "6037-9912-3456", "6037\\u00009912",
             "6037\\u200b9912", "60379912\\n", " 60379912", "60379912\\t", "60379912345678901" }) {
        refusedText(qPrintable(QStringLiteral("card number %1").arg(QString::fromUtf8(card))), "PATCH",
            "user", R"({"name":"مینا","cardNumber":")" + QByteArray(card) + R"("})", "valid",
            QStringLiteral("مقدار «cardNumber» معتبر نیست"));
    }
    // A text far past its field's length is refused as such, however much
    // of it would be cleaned away.
    refusedText("long name padded with marks", "POST", "bank",
        R"({"name":"\u200f)" + QByteArray(3 * 1024 * 1024, 'b') + R"(\u200e"})", "valid", tooLong("name"));
    refusedText("long sign-up name", "POST", "users/signup",
        R"({"name":")" + name34 + R"(","phoneNumber":"09120000098","password":"secret1"})", "none",
        tooLong("name"));
    // replace() does not search the text it has just put in, so the field name is found once and
    // gets 501 letters after it.
    refusedAmount("long entry description", "book/transaction", entryForm,
        "description=", "description=" + QString(501, QLatin1Char('d')), tooLong("description"));
    QTest::newRow("unknown path") << "GET"
                                  << "nothing/here" << Body::None << QByteArray() << "valid" << 404
                                  << "آدرس درخواست شده وجود ندارد";
    // A known path with a verb it does not serve is answered like an unknown path, with 404 and
    // not 405.
    QTest::newRow("unknown verb on a known path")
        << "PUT"
        << "book" << Body::Raw << QByteArray("{}") << "valid" << 404 << "آدرس درخواست شده وجود ندارد";
    QTest::newRow("oversize body") << "POST"
                                   << "book" << Body::Raw << oversize << "valid" << 413
                                   << "حجم درخواست بیش از حد مجاز است";
}

// Runs once for each row: record the stored state, send the request, check the status, type and
// message of the reply, then check that the state is the same as before.
void ServiceBadRequestTest::refusedWithMessage()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(Body, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, token);
    QFETCH(int, status);
    QFETCH(QString, message);

    // Taken afresh for each row, so a row that does change the data fails by itself and does not
    // drag the following ones down.
    const std::string before = snapshot();
    const int filesBefore = storedFiles();

    httplib::Client client("127.0.0.1", m_service.baseAddress().port());
    httplib::Headers headers;
    if (token == QLatin1String("valid"))
        headers.emplace("Authorization", "Bearer " + m_token.toStdString());
    else if (token != QLatin1String("none"))
        headers.emplace("Authorization", "Bearer " + token.toStdString());

    // Built by hand because the verb comes from the table; send() takes any method, so one path
    // serves GET, POST, PATCH and PUT.
    httplib::Request request;
    request.method = method.toStdString();
    request.path = "/ac/" + path.toStdString();
    request.headers = headers;
    if (kind == Body::Raw) {
        request.body = body.toStdString();
        // Media types are compared without regard to case, so this spelling still declares JSON.
        request.set_header("Content-Type", "Application/json");
    } else if (kind == Body::Form) {
        const std::string boundary = "----nilar-test-boundary";
        std::string text;
        for (const QByteArray &line : body.split('\n')) {
            if (line.isEmpty())
                continue;
            // The first equals sign divides the line and later ones belong to the value. For
            // "cost=100" it is at index 4, giving the key "cost" and the value "100".
            const qsizetype equals = line.indexOf('=');
            const std::string key = line.left(equals).toStdString();
            // Done after the split at newlines, so a \n spelled out in a row becomes a real line
            // break inside the value and does not start a new field.
            std::string value = QString::fromUtf8(line.mid(equals + 1))
                                    .replace(QLatin1String("\\n"), QLatin1String("\n"))
                                    .replace(QLatin1String("PARTY"), m_party)
                                    .replace(QLatin1String("BOOK"), m_book)
                                    .toStdString();
            text += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + key + "\"";
            // A filename is what marks a part as an uploaded file. The content is no real picture;
            // the row that uses it expects the refusal to be about the party.
            if (value == "@photo") {
                text += "; filename=\"a.jpg\"\r\nContent-Type: image/jpg";
                value = "not really a photo";
            }
            text += "\r\n\r\n" + value + "\r\n";
        }
        // The two dashes after the last boundary end the multipart body; without them the form
        // would be incomplete and refused for that.
        request.body = text + "--" + boundary + "--\r\n";
        request.set_header("Content-Type", "multipart/form-data; boundary=" + boundary);
    }
    const auto reply = client.send(request);
    // The result is empty when no response came, for example after a dropped connection, so this
    // check must precede the first use of the reply.
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    // Only the start is compared, which leaves room for a charset after the type.
    QVERIFY(reply->get_header_value("Content-Type").starts_with("application/json"));
    // The leading :: is needed because the fetched column named message hides the function of that
    // name.
    QCOMPARE(::message(reply->body), message);
    QCOMPARE(snapshot(), before);
    QCOMPARE(storedFiles(), filesBefore);
}

void ServiceBadRequestTest::keptAsCleaned_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // BOOK, PARTY and COMMODITY stand for the ids
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kept");

    // Marks and blanks are stripped from both ends, while the non-joiner between the letters
    // stays, since it changes how the word is drawn.
    QTest::newRow("book name inside marks")
        << "book" << QByteArray(R"({"name":"\u200f دفتر\u200cها \u200b\ufeff","currency":"ریال"})") << "name"
        << QStringLiteral("دفتر\u200cها");
    QTest::newRow("longest book name")
        << "book" << (R"({"name":")" + QString(33, QChar(0x0628)).toUtf8() + R"(","currency":"ریال"})")
        << "name" << QString(33, QChar(0x0628));
    QTest::newRow("party name with controls")
        << "accountParty" << QByteArray(R"({"name":"\u0000علی\u0007 رضا\u200e","bookId":"BOOK"})") << "name"
        << QStringLiteral("علی رضا");
    QTest::newRow("bank name inside a byte-order mark")
        << "bank" << QByteArray(R"({"name":"\ufeffملت\u200e","description":" ","balance":null})") << "name"
        << QStringLiteral("ملت");
    QTest::newRow("commodity with no stock yet")
        << "commodity" << QByteArray(R"({"name":"پیچ","unit":"عدد","amount":0,"sellPrice":0})") << "amount"
        << "0";
    QTest::newRow("commodity priced at nothing")
        << "commodity" << QByteArray(R"({"name":"مهره","unit":"عدد","sellPrice":0})") << "sellPrice"
        << "0";
    // The closing mark sits on a letter and is therefore part of the name; only the direction mark
    // in front and the blank behind are removed. Compare the refused party name made of marks
    // alone.
    QTest::newRow("party name ending in a mark")
        << "accountParty" << QByteArray(R"({"name":"\u200fعلیّ ","bookId":"BOOK"})") << "name"
        << QStringLiteral("علیّ");
    // The lowest quantity above none: 0.01 is one hundredth, whereas 0.001 is refused in the other
    // table.
    QTest::newRow("commodity with the smallest opening stock")
        << "commodity" << QByteArray(R"({"name":"سیم","unit":"متر","amount":0.01,"sellPrice":0})") << "amount"
        << "0.01";
    QTest::newRow("stock movement of the smallest step")
        << "warehouse/io"
        << QByteArray(R"({"amount":0.01,"price":5,"type":"in","commodity":"COMMODITY","description":""})")
        << "amount"
        << "0.01";
    // The Windows line break becomes a single \n and the one at the end is trimmed, but the break
    // between the two lines is kept.
    QTest::newRow("note on two lines")
        << "accountParty/note"
        << QByteArray(
               R"({"text":"خط اول\r\nخط دوم\n","accountParty":"PARTY","date":"2024-01-01T10:00:00.000"})")
        << "text" << QStringLiteral("خط اول\nخط دوم");
}

// Posts each body with the valid token and compares one field of the reply with the text that
// should have been kept.
void ServiceBadRequestTest::keptAsCleaned()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, key);
    QFETCH(QString, kept);
    // The ids have to be in place before the body is parsed. The fetched body is this row's own
    // copy, so the edit does not reach other rows.
    body.replace("BOOK", m_book.toUtf8())
        .replace("PARTY", m_party.toUtf8())
        .replace("COMMODITY", m_commodity.toUtf8());
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    // A typing error in a row's JSON parses to an empty object; this stops the row here, before a
    // request is sent.
    QVERIFY(!json.isEmpty());
    const auto reply = m_service.postJson(path, json, m_token);
    QCOMPARE(reply.status, 200);
    // Going through a variant lets one text column cover both kinds of value: the number 0.01
    // becomes "0.01", and a name stays as it is.
    QCOMPARE(reply.json.value(key).toVariant().toString(), kept);
}

QTEST_GUILESS_MAIN(ServiceBadRequestTest)
#include "ServiceBadRequestTest.moc"
