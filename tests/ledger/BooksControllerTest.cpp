/*
 * Runs BooksController end to end: each create, edit or delete passes through a recording
 * repository and the real repository and data source over HTTP, to the fixture's service or to a
 * scripted server with a canned answer. The tests then compare three traces of the action: the
 * states the controller went through, the calls that reached the repository, and the active-book
 * preferences. The service and its signed-up user are shared by the whole run, so books made by
 * one row are still there for the next, while preferences start afresh for each row. Two tests
 * build their own objects: one checks the raw requests of the data source, the other switches
 * books on a user held in memory.
 */
#include "ledger/books/BooksController.h"

#include "LaterCall.h"
#include "ScriptedServer.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "ledger/books/BookRemoteDataSourceImpl.h"
#include "ledger/books/BookRepositoryImpl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Passes every call on and remembers what was asked, so a test can tell a
// refusal before any call from one the service made.
class RecordingBookRepository : public BookRepository {
public:
    explicit RecordingBookRepository(std::shared_ptr<BookRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    // Entries are appended in call order before the inner call is awaited, so a call the service
    // later refuses is listed too.
    QStringList calls; // "verb id currency|description|name"

    // The texts are taken by value because a coroutine outlives the call expression: a reference
    // parameter could dangle once the task is suspended.
    QCoro::Task<Result<Book>> createBook(QString currency, QString description, QString name) override
    {
        // The three-argument arg() fills all places in one pass, so a name that itself contains
        // "%1" is recorded as it is.
        calls << QStringLiteral("create %1|%2|%3").arg(currency, description, name);
        // The local copy lives in the coroutine's frame and keeps the inner repository alive over
        // the await, even if this wrapper is destroyed meanwhile; after the suspension nothing is
        // read through `this`.
        auto inner = m_inner;
        co_return co_await inner->createBook(currency, description, name);
    }
    QCoro::Task<Result<Book>> editBook(
        QString id, QString currency, QString description, QString name) override
    {
        // The id is left out of the record. The edit test checks it through the id of the returned
        // book instead.
        calls << QStringLiteral("edit %1|%2|%3").arg(currency, description, name);
        auto inner = m_inner;
        co_return co_await inner->editBook(id, currency, description, name);
    }
    QCoro::Task<Result<Book>> deleteBook(QString id) override
    {
        calls << QStringLiteral("delete");
        auto inner = m_inner;
        co_return co_await inner->deleteBook(id);
    }

private:
    std::shared_ptr<BookRepository> m_inner;
};

// Gives a text for QVERIFY2 messages. The message may be evaluated even when the check passes, so
// a success has to yield an empty string rather than a read of error().
QString failureOf(const Result<Book> &result)
{
    return result ? QString() : result.error();
}

// The currency texts as literals: the create test compares the currency of the returned book with
// them, and the request test sends the toman one as it is.
const QString rialText = QStringLiteral("ریال");
const QString tomanText = QStringLiteral("تومان");

} // namespace

// The book controller against the reference service: what reaches the
// service, the states in order, and the active-book preferences, which
// only a successful create writes.
class BooksControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // for each row.
    void editComparesWithTheStoredBook_data();
    void editComparesWithTheStoredBook();
    void createMakesTheNewBookActive_data();
    void createMakesTheNewBookActive();
    void failedCreateLeavesThePreferences_data();
    void failedCreateLeavesThePreferences();
    void deleteAnswersWithTheBook_data();
    void deleteAnswersWithTheBook();
    void callsCarryTheFieldsAndTheId();
    void switchMakesAHeldBookActive();

private:
    // A controller over the reference service (or `scripted`), recording.
    std::unique_ptr<BooksController> controllerFor(const QString &baseAddress);
    // `count` is the total since the recorder was made, not the number of new states: a second
    // action on the same controller waits for 4, not 2.
    void waitForStates(const StateRecorder<BooksController> &states, qsizetype count);

    QTemporaryDir m_dir;
    ServiceFixture m_service;
    // Initialised from m_service, so it must stay declared after it: members are constructed in
    // this order and destroyed in reverse.
    SignedInWorld m_world { m_service };
    // Replaced by init() before each row, so a controller has to be built after that to write to
    // the object the test reads.
    std::shared_ptr<PreferencesStore> m_preferences;
    // Kept as a member because waitForStates() sends its later call through the same client as the
    // controller.
    std::shared_ptr<ApiHttpClient> m_client;
    // Held by its concrete type, since `calls` is not part of the BookRepository interface.
    std::shared_ptr<RecordingBookRepository> m_repository;
};

void BooksControllerTest::initTestCase()
{
    // Test mode and the environment variable act on the whole process, so both are set before the
    // service starts and the user signs up.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QVERIFY(m_dir.isValid());
    QVERIFY(m_service.start());
    // Each test makes its books; the controller runs over a client of its own.
    QVERIFY(m_world.signUp({ .name = QStringLiteral("بهرام"), .books = {} }));
}

// Qt Test runs this before every test function and again before each data row.
void BooksControllerTest::init()
{
    // The counter gives each run a file of its own (p1.ini, p2.ini, ...), so that no row reads
    // what an earlier one saved.
    static int run = 0;
    m_preferences
        = QCoro::waitFor(PreferencesStore::load(m_dir.filePath(QStringLiteral("p%1.ini").arg(++run))));
    // What a previous book left: only a successful create replaces it.
    m_preferences->saveActiveBookId(QStringLiteral("earlier-book"));
    // Rial, because the failed creates ask for toman: a currency written by mistake would differ
    // from this value.
    m_preferences->saveBookCurrency(BookCurrency::rial);
}

std::unique_ptr<BooksController> BooksControllerTest::controllerFor(const QString &baseAddress)
{
    // The token comes from the signed-up user, so initTestCase() must have succeeded. The scripted
    // server is called with the same token.
    m_client = std::make_shared<ApiHttpClient>(QUrl(baseAddress), m_world.token());
    // A new recorder for each controller means `calls` starts empty. Books a test adds through
    // m_world do not pass through it and are not counted.
    m_repository = std::make_shared<RecordingBookRepository>(std::make_shared<BookRepositoryImpl>(
        std::make_shared<BookRemoteDataSourceImpl>(m_client), m_preferences));
    return std::make_unique<BooksController>(m_repository, SignedInUser::registered());
}

void BooksControllerTest::waitForStates(const StateRecorder<BooksController> &states, qsizetype count)
{
    // A failing check leaves only this helper, not the test that called it. Comparing kinds()
    // right afterwards stops the test before it reads a missing state by index.
    QVERIFY(QTest::qWaitFor([&] { return states.size() >= count; }, 10000));
    // Nothing more comes after the result.
    waitForALaterCall(*m_client);
    // The wait above ends at `count` or more; this demands exactly `count` once the later call is
    // over.
    QCOMPARE(states.size(), count);
}

void BooksControllerTest::editComparesWithTheStoredBook_data()
{
    QTest::addColumn<QString>("typedName"); // %1: the stored name
    QTest::addColumn<QString>("typedDescription");
    QTest::addColumn<bool>("toman");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("sent"); // the call, or none

    // The description every stored book gets in the test below, so a row passing it back leaves
    // that field unchanged.
    const QString stored = QStringLiteral("اقساط");
    QTest::newRow("nothing changed") << "%1" << stored << true << "unchanged" << QString();
    // Unlike the name, the description is trimmed before it is compared, so added blanks alone are
    // no edit.
    QTest::newRow("blanks around the description") << "%1"
                                                   << "  " + stored + " " << true << "unchanged" << QString();
    // Compared as typed, sent trimmed: the service gets the stored name.
    QTest::newRow("blank after the name") << "%1 " << stored << true << "edited"
                                          << "edit تومان|اقساط|%1";
    QTest::newRow("name cleared") << "" << stored << true << "refused" << QString();
    QTest::newRow("name of blanks only") << "   " << stored << true << "refused" << QString();
    // The stored book is in toman, so false here is a change to rial and enough for a call with
    // both texts unchanged.
    QTest::newRow("currency changed") << "%1" << stored << false << "edited"
                                      << "edit ریال|اقساط|%1";
    QTest::newRow("description changed, blanks trimmed") << "%1"
                                                         << " نقدی " << true << "edited"
                                                         << "edit تومان|نقدی|%1";
    // An empty description is valid, unlike an empty name, and is sent as an empty field: nothing
    // stands between the two bars.
    QTest::newRow("description cleared") << "%1"
                                         << "" << true << "edited"
                                         << "edit تومان||%1";
    // In a full run this is the ninth row, so the stored name is "دفتر 9", the typed one " دفتر 9
    // دوم", and the call ends in "دفتر 9 دوم" without the leading blank.
    QTest::newRow("name changed") << " %1 دوم" << stored << true << "edited"
                                  << "edit تومان|اقساط|%1 دوم";
}

void BooksControllerTest::editComparesWithTheStoredBook()
{
    QFETCH(QString, typedName);
    QFETCH(QString, typedDescription);
    QFETCH(bool, toman);
    QFETCH(QString, outcome);
    QFETCH(QString, sent);

    // The service keeps the books of earlier rows and refuses a name already in use, so each row
    // needs a new number.
    static int serial = 0;
    const QString name = QStringLiteral("دفتر %1").arg(++serial);
    const Book stored = m_world.addBook(name, BookCurrency::toman, QStringLiteral("اقساط"));
    QVERIFY(!stored.id.isEmpty());
    auto controller = controllerFor(m_service.baseAddress().toString());
    StateRecorder states(*controller);
    QSignalSpy unchanged(controller.get(), &BooksController::unchanged);
    QSignalSpy refused(controller.get(), &BooksController::inputRefused);
    QSignalSpy edited(controller.get(), &BooksController::bookEdited);

    // Rows without a place for the name are passed as they stand: arg() on a text with no marker
    // would log a warning.
    controller->editBook(stored, typedName.contains(QLatin1String("%1")) ? typedName.arg(name) : typedName,
        typedDescription, toman ? BookCurrency::toman : BookCurrency::rial);

    // Read without waiting: an unchanged or refused edit must give its single state before
    // editBook() returns, with no busy state ahead of it.
    if (outcome == QLatin1String("unchanged")) {
        QCOMPARE(states.kinds(), stateKinds<BookUnchangedState>());
        QCOMPARE(unchanged.size(), 1);
    } else if (outcome == QLatin1String("refused")) {
        QCOMPARE(states.kinds(), stateKinds<BookInputErrorState>());
        QCOMPARE(states.as<BookInputErrorState>(0)->message, QStringLiteral("نام دفتر را وارد کنید"));
        QCOMPARE(refused.size(), 1);
    } else {
        // Busy until the result, as every call: the page cannot send the
        // edit again meanwhile.
        QVERIFY(controller->isBusy());
        waitForStates(states, 2);
        QCOMPARE(states.kinds(), (stateKinds<BooksBusyState, BookEditedState>()));
        QVERIFY(!controller->isBusy());
        const auto *result = states.as<BookEditedState>(1);
        QVERIFY(result);
        QVERIFY2(result->result.has_value(), qPrintable(failureOf(result->result)));
        QCOMPARE(result->result->id, stored.id);
        QCOMPARE(edited.size(), 1);
        // The signal has to carry the same book as the state, for listeners that follow only one
        // of them.
        QCOMPARE(edited.at(0).at(0).value<Book>().name, result->result->name);
        QCOMPARE(result->result->bookCurrency, toman ? BookCurrency::toman : BookCurrency::rial);
    }
    // Rows with an empty `sent` expect an empty list, which proves that the controller stopped
    // before the repository.
    QCOMPARE(m_repository->calls, sent.isEmpty() ? QStringList() : QStringList { sent.arg(name) });
    // An edit never writes the active-book preferences.
    QCOMPARE(m_preferences->readActiveBookId(), QStringLiteral("earlier-book"));
    QCOMPARE(m_preferences->readBookCurrency(), BookCurrency::rial);
}

void BooksControllerTest::createMakesTheNewBookActive_data()
{
    QTest::addColumn<bool>("toman");
    QTest::newRow("toman") << true;
    QTest::newRow("rial") << false;
}

void BooksControllerTest::createMakesTheNewBookActive()
{
    QFETCH(bool, toman);
    const BookCurrency currency = toman ? BookCurrency::toman : BookCurrency::rial;
    // The stored currency must change for the rial row too.
    m_preferences->saveBookCurrency(toman ? BookCurrency::rial : BookCurrency::toman);
    auto controller = controllerFor(m_service.baseAddress().toString());
    StateRecorder states(*controller);
    QSignalSpy created(controller.get(), &BooksController::bookCreated);
    QSignalSpy busy(controller.get(), &ControllerBase::busyChanged);

    const QString name = toman ? QStringLiteral("دفتر تومانی") : QStringLiteral("دفتر ریالی");
    // Both texts get blanks around them; the recorded call below, "create تومان|فروش|دفتر تومانی"
    // for the toman row, shows they are trimmed before the repository is reached.
    controller->createBook(
        QStringLiteral("  ") + name + QStringLiteral(" "), QStringLiteral(" فروش "), currency);
    QVERIFY(controller->isBusy());
    waitForStates(states, 2);
    QCOMPARE(states.kinds(), (stateKinds<BooksBusyState, BookCreatedState>()));
    const auto &result = states.as<BookCreatedState>(1)->result;
    QVERIFY2(result.has_value(), qPrintable(failureOf(result)));
    QCOMPARE(
        m_repository->calls, QStringList { QStringLiteral("create %1|فروش|%2").arg(toWire(currency), name) });
    QCOMPARE(result->name, name);
    QCOMPARE(result->description, QStringLiteral("فروش"));
    QCOMPARE(result->currency, toman ? tomanText : rialText);
    QVERIFY(!controller->isBusy());
    // One change when the call starts and one when it ends.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.at(0).at(0).value<Book>().id, result->id);

    // The id is the one the service assigned, so the preference can only be written after the
    // answer. The repository was given this same m_preferences object, so no reload is needed.
    QCOMPARE(m_preferences->readActiveBookId(), result->id);
    QCOMPARE(m_preferences->readBookCurrency(), currency);
}

void BooksControllerTest::failedCreateLeavesThePreferences_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("scripted"); // refused by a server that gives no reason
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("called");

    QTest::newRow("blank name") << "  " << false << "نام دفتر را وارد کنید" << false;
    // This row and the next expect the same text from different sources: here the service answers
    // a real duplicate, there a 409 with an empty object gives no reason and the text has to be
    // supplied on the client's side.
    QTest::newRow("name already used")
        << "دفتر تکراری" << false << "دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید" << true;
    QTest::newRow("refused without a message")
        << "دفتر" << true << "دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید" << true;
}

void BooksControllerTest::failedCreateLeavesThePreferences()
{
    QFETCH(QString, name);
    QFETCH(bool, scripted);
    QFETCH(QString, message);
    QFETCH(bool, called);

    // The name in use: a book of that name is made first, and the test
    // fails rather than checking nothing when it cannot be.
    if (!scripted && called)
        QVERIFY2(!m_world.addBook(name, BookCurrency::rial).id.isEmpty(),
            "the first book of that name could not be made");
    // Started for every row but only addressed by the scripted one; the others never contact it.
    ScriptedServer server;
    server.script("book", { 409, "{}" });
    auto controller = controllerFor(scripted ? server.baseAddress() : m_service.baseAddress().toString());
    StateRecorder states(*controller);
    QSignalSpy failed(controller.get(), &BooksController::failed);
    QSignalSpy refused(controller.get(), &BooksController::inputRefused);

    controller->createBook(name, QString(), BookCurrency::toman);
    // A failed call still ends in BookCreatedState, with the error inside its result. Only a
    // refusal before the call has a state of its own.
    if (called) {
        waitForStates(states, 2);
        QCOMPARE(states.kinds(), (stateKinds<BooksBusyState, BookCreatedState>()));
        const auto &result = states.as<BookCreatedState>(1)->result;
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), message);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), message);
    } else {
        // No wait here: a blank name is refused before createBook() returns, and no busy state
        // comes first.
        QCOMPARE(states.kinds(), stateKinds<BookInputErrorState>());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), message);
    }
    QCOMPARE(m_repository->calls.size(), called ? 1 : 0);
    // Both values are still those init() saved, although the create asked for toman.
    QCOMPARE(m_preferences->readActiveBookId(), QStringLiteral("earlier-book"));
    QCOMPARE(m_preferences->readBookCurrency(), BookCurrency::rial);
}

void BooksControllerTest::deleteAnswersWithTheBook_data()
{
    QTest::addColumn<QString>("which"); // own, unknown or scripted
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("own book") << "own" << true;
    QTest::newRow("no such book: the service's reason") << "unknown" << false;
    QTest::newRow("refused without a message") << "scripted" << false;
}

void BooksControllerTest::deleteAnswersWithTheBook()
{
    QFETCH(QString, which);
    QFETCH(bool, succeeds);

    // The row's tag is part of the name to keep it unique on the shared service. The book is made
    // for all rows, though only "own" deletes it there.
    const Book own
        = m_world.addBook(QStringLiteral("دفتر حذفی ") + which, BookCurrency::toman, QStringLiteral("x"));
    QVERIFY(!own.id.isEmpty());
    ScriptedServer server;
    // An empty HTML answer holds no reason to show, which leads to the fallback text checked
    // below.
    server.script("book", { 500, "", "text/html" });
    const bool scripted = which == QLatin1String("scripted");
    auto controller = controllerFor(scripted ? server.baseAddress() : m_service.baseAddress().toString());
    StateRecorder states(*controller);
    QSignalSpy deleted(controller.get(), &BooksController::bookDeleted);
    QSignalSpy failed(controller.get(), &BooksController::failed);

    // The scripted row sends a real id, so its failure comes from the server's answer and not from
    // the id.
    controller->deleteBook(which == QLatin1String("unknown") ? QStringLiteral("no-such-book") : own.id);
    QVERIFY(controller->isBusy());
    waitForStates(states, 2);
    QCOMPARE(states.kinds(), (stateKinds<BooksBusyState, BookDeletedState>()));
    const auto &result = states.as<BookDeletedState>(1)->result;
    QCOMPARE(result.has_value(), succeeds);
    if (succeeds) {
        // A successful delete returns the book that was removed, not just a confirmation.
        QCOMPARE(result->id, own.id);
        QCOMPARE(result->name, own.name);
        QCOMPARE(deleted.size(), 1);
        // Gone from the service: a second delete is refused.
        controller->deleteBook(own.id);
        // Two states from the first delete and two from the second make 4; index 3 is the second
        // result.
        waitForStates(states, 4);
        QVERIFY(!states.as<BookDeletedState>(3)->result.has_value());
    } else {
        QCOMPARE(failed.size(), 1);
        // The service's own reason where it gave one, else the fallback.
        if (scripted)
            QCOMPARE(result.error(), QStringLiteral("خطایی در حذف دفتر پیش آمده است"));
        else
            QVERIFY(!result.error().isEmpty()
                && result.error() != QStringLiteral("خطایی در حذف دفتر پیش آمده است"));
    }
    // Holds for the successful row too: deleting a book does not touch the stored active id.
    QCOMPARE(m_preferences->readActiveBookId(), QStringLiteral("earlier-book"));
}

// The verb, path, query and body of each call, as the service expects them.
void BooksControllerTest::callsCarryTheFieldsAndTheId()
{
    ScriptedServer server;
    // One answer serves all three calls below, so what tells them apart is the request the server
    // saw.
    server.script("book", { 200, R"({"id":"b7","name":"دفتر","currency":"تومان"})" });
    auto client = std::make_shared<ApiHttpClient>(QUrl(server.baseAddress()), m_world.token());
    BookRemoteDataSourceImpl source(client);
    // Parses the latest request anew each time it is called, so it must be used before the next
    // call is sent.
    const auto jsonBody = [&server] { return QJsonDocument::fromJson(server.lastRequest().body).object(); };
    // Compared as a whole object: key order does not matter, but a missing or additional field,
    // such as the id, fails the check.
    const QJsonObject fields { { "name", "دفتر" }, { "description", "شرح" }, { "currency", "تومان" } };

    QVERIFY(QCoro::waitFor(source.postBook(tomanText, QStringLiteral("شرح"), QStringLiteral("دفتر"))));
    QCOMPARE(server.lastRequest().method, QByteArray("POST"));
    QCOMPARE(server.lastRequest().path, QByteArray("/ac/book"));
    // A create has no id yet, so the query is empty; the edit and the delete name their book in
    // the query.
    QCOMPARE(server.lastRequest().query, QByteArray());
    QCOMPARE(jsonBody(), fields);

    const auto edited = QCoro::waitFor(
        source.patchBook(QStringLiteral("b7"), tomanText, QStringLiteral("شرح"), QStringLiteral("دفتر")));
    QVERIFY(edited);
    // The answer carries the currency as text; the enum value shows that it was parsed.
    QCOMPARE(edited->bookCurrency, BookCurrency::toman);
    QCOMPARE(server.lastRequest().method, QByteArray("PATCH"));
    QCOMPARE(server.lastRequest().query, QByteArray("id=b7"));
    QCOMPARE(jsonBody(), fields);

    QVERIFY(QCoro::waitFor(source.deleteBookRequest(QStringLiteral("b7"))));
    QCOMPARE(server.lastRequest().method, QByteArray("DELETE"));
    QCOMPARE(server.lastRequest().path, QByteArray("/ac/book"));
    QCOMPARE(server.lastRequest().query, QByteArray("id=b7"));
    // The id in the query is all a delete sends.
    QVERIFY(server.lastRequest().body.isEmpty());
}

// The switcher's choice reaches the store through the controller, with no
// call: a book the user holds becomes the active one; an id the user holds
// no book of changes nothing.
void BooksControllerTest::switchMakesAHeldBookActive()
{
    // Built on m_preferences, so the switch can be followed into the stored id and currency below.
    auto store = std::make_shared<UserDataController>(m_preferences);
    // A separate instance instead of the registered one controllerFor() uses, so the switch leaves
    // the user shared by the other tests alone.
    auto signedIn = std::make_shared<SignedInUser>(nullptr);
    signedIn->followStore(store);
    auto user = std::make_shared<UserProfile>();
    // The ids are plain ASCII, but the names are UTF-8 literals and would be garbled by
    // fromLatin1().
    for (const auto &[id, name] : { std::pair { "b1", "دفتر اول" }, std::pair { "b2", "دفتر دوم" } }) {
        auto book = std::make_shared<Book>();
        book->id = QString::fromLatin1(id);
        book->name = QString::fromUtf8(name);
        book->bookCurrency = BookCurrency::toman;
        user->books.append(book);
    }
    // Shares the pointer with the list, so the later comparisons test for the very same Book
    // object and not for an equal one.
    user->activeBook = user->books.at(0);
    m_preferences->saveActiveBookId(QStringLiteral("b1"));
    signedIn->setUser(user);
    m_client = std::make_shared<ApiHttpClient>(m_service.baseAddress(), m_world.token());
    m_repository = std::make_shared<RecordingBookRepository>(std::make_shared<BookRepositoryImpl>(
        std::make_shared<BookRemoteDataSourceImpl>(m_client), m_preferences));
    BooksController controller(m_repository, signedIn);
    StateRecorder states(controller);

    controller.switchBook(QStringLiteral("b2"));
    // A switch is done before switchBook() returns: one state, neither busy nor followed by a
    // result.
    QCOMPARE(states.kinds(), (stateKinds<BookSwitchChosenState>()));
    QCOMPARE(user->activeBook, user->books.at(1));
    QCOMPARE(signedIn->activeBookName(), QStringLiteral("دفتر دوم"));
    QCOMPARE(m_preferences->readActiveBookId(), QStringLiteral("b2"));
    // init() saved rial, so toman here comes from the chosen book: the currency is stored along
    // with the id.
    QCOMPARE(m_preferences->readBookCurrency(), BookCurrency::toman);

    controller.switchBook(QStringLiteral("no-such-book"));
    // An unknown id adds no state at all, not even an error, and "b2" stays active.
    QCOMPARE(states.size(), 1);
    QCOMPARE(user->activeBook, user->books.at(1));
    QVERIFY(m_repository->calls.isEmpty());
}

// Runs on QCoreApplication: no display is needed, yet there is an event loop for the network
// calls. The .moc include has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(BooksControllerTest)
#include "BooksControllerTest.moc"
