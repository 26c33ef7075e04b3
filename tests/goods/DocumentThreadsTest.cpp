#include "goods/documents/InvoicePdfWriter.h"

#include "DocumentFixture.h"
#include "composition/AppMain.h"
#include "core/network/ApiError.h"
#include "core/startup/AppResources.h"
#include "goods/documents/PdfFonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// A screen with text: buttons with an icon beside their label (an icon label
// each) and a list whose delegates are made as it fills, at sizes from `size`
// up (a new `size` asks for font engines not made before) and in one weight,
// which is one font file of the family.
const QByteArray screenWithText = R"(
import QtQuick
import QtQuick.Controls
Column {
    property int size: 12
    property int weight: Font.Normal
    Repeater {
        model: 4
        Button {
            text: "ویرایش فاکتور " + index
            icon.source: "qrc:/assets/images/logo.svg"
            font.pixelSize: size + index
            font.weight: weight
        }
    }
    ListView {
        width: 300; height: 500
        model: 16
        delegate: ItemDelegate {
            width: 300
            text: "صدور فاکتور ۱۲۳۴ " + index
            font.pixelSize: size + index % 5
            font.weight: weight
        }
    }
    Label { text: "مانده حساب ۱,۲۳۴,۵۶۷ ریال"; font.pixelSize: size * 2; font.weight: weight }
}
)";

AccountParty buyer()
{
    AccountParty party;
    party.id = u"p1"_s;
    party.name = u"پیمان رضایی"_s;
    party.phoneNumber = u"09121112233"_s;
    party.status = AccountPartyStatus::debtor;
    party.balance = 500'000;
    return party;
}

InvoicePdfRequest saleOfTen(int round)
{
    InvoicePdfRequest request;
    request.party = buyer();
    request.dateText = u"۱۴۰۳/۰۱/۱۵"_s;
    request.fileId = u"entry-%1"_s.arg(round % 4);
    request.type = BookTransActionType::outcome;
    request.includeBalance = true;
    request.note = u"ارسال با پیک"_s;
    for (int i = 0; i < 10; ++i) {
        Commodity commodity;
        commodity.name = u"برنج ایرانی درجه %1"_s.arg(i);
        commodity.unit = u"کیلو"_s;
        request.lines.append(InvoiceLine::make(commodity, 2.5, 120'000 + i, qint64(2.5 * (120'000 + i))));
    }
    return request;
}

} // namespace

// Documents are drawn on a pool thread while the window goes on making and
// dropping screens with text, drawn by the scene graph's own render thread.
// A font engine made on one thread and let go of last on another frees its
// FreeType face under the thread that made it, which then dies in FreeType at
// its next new engine of that font. The UI thread's font cache keeps every
// engine it made until no one else holds it, unless the font database
// changes: then it lets go of all of them at once, and the last holder may be
// the render thread or the job. So the database must not change once a
// window is up, whatever documents are made; and the job draws with fonts of
// its own, never with the application's default font, which the UI thread
// draws with too.
class DocumentThreadsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentsBesideScreens();
    void fontsAreRegisteredOnTheUiThreadOnly();
    void fontsNotRegisteredAtStartMakeNoDocument();
    void cleanupTestCase();

private:
    [[nodiscard]] bool nextFrame();
    [[nodiscard]] std::unique_ptr<QQuickItem> makeScreen(int size, QFont::Weight weight = QFont::Normal);

    DocumentFixture m_documents;
    QQmlEngine m_engine;
    std::unique_ptr<QQmlComponent> m_screen;
    std::unique_ptr<QQuickWindow> m_window;
};

void DocumentThreadsTest::initTestCase()
{
    // The app's fonts and its default font, as its start sets them, before
    // any window; nothing registered by the test itself.
    installAppLocaleAndFonts();
    QStandardPaths::setTestModeEnabled(true);
    auto fonts = PdfFontBytes::read();
    QVERIFY(m_documents.dir.isValid() && fonts);
    m_documents.fonts = std::make_shared<PdfFontBytes>(std::move(*fonts));
    m_documents.startTest();
    m_documents.preferences->saveUserName(u"فروشگاه نیلوفر"_s);
    m_screen = std::make_unique<QQmlComponent>(&m_engine);
    m_screen->setData(screenWithText, QUrl(u"qrc:/DocumentThreadsTest.qml"_s));
    QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(412, 915);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DocumentThreadsTest::cleanupTestCase()
{
    m_window->hide();
    QTRY_VERIFY(!m_window->isExposed());
    // Left to the process's end: Qt 6.4's threaded software render loop at
    // times waits forever on its thread when its window is deleted.
    (void)m_window.release();
}

bool DocumentThreadsTest::nextFrame()
{
    QSignalSpy drawn(m_window.get(), &QQuickWindow::frameSwapped);
    m_window->update();
    return drawn.wait(5000);
}

std::unique_ptr<QQuickItem> DocumentThreadsTest::makeScreen(int size, QFont::Weight weight)
{
    std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem *>(
        m_screen->createWithInitialProperties({ { u"size"_s, size }, { u"weight"_s, int(weight) } })));
    if (screen)
        screen->setParentItem(m_window->contentItem());
    return screen;
}

void DocumentThreadsTest::documentsBesideScreens()
{
    QSignalSpy fontsChanged(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    constexpr int rounds = 8;
    int size = 8;
    int screens = 0;
    for (int round = 0; round < rounds; ++round) {
        // The invoice's screen, drawn.
        // The invoice's own weight: a font file the screens drawn meanwhile
        // do not use.
        const QFont::Weight weight = round % 2 == 0 ? QFont::Black : QFont::Bold;
        std::unique_ptr<QQuickItem> invoice = makeScreen(size++, weight);
        QVERIFY(invoice);
        QVERIFY(nextFrame());

        // Its document, while screens come and go.
        auto job = writeInvoicePdf(saleOfTen(round),
            InvoicePdfServices {
                m_documents.fonts, m_documents.preferences, QUrl(u"https://example.org"_s) });
        std::optional<InvoicePdfResult> result;
        auto finished = [&]() -> QCoro::Task<> { result = co_await std::move(job); }();
        while (!result) {
            std::unique_ptr<QQuickItem> other = makeScreen(size++ % 40 + 8);
            QVERIFY(other);
            ++screens;
            QVERIFY(nextFrame());
        }
        QVERIFY2(result->has_value(), qPrintable(result->error()));
        QVERIFY(QFile::exists(**result));

        // Back, and the edit screen: the render thread lets go of what the
        // invoice's screen drew, then the window makes engines anew.
        invoice.reset();
        QVERIFY(nextFrame());
        std::unique_ptr<QQuickItem> edit = makeScreen(size++ % 40 + 8, weight);
        QVERIFY(edit);
        ++screens;
        QVERIFY(nextFrame());
    }
    qInfo() << screens << "screens made beside" << rounds << "documents";
    // Drawing a document leaves the font database as the start left it.
    QCOMPARE(fontsChanged.size(), 0);
}

void DocumentThreadsTest::fontsAreRegisteredOnTheUiThreadOnly()
{
    QSignalSpy fontsChanged(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    PdfFontBytes other = *m_documents.fonts;
    other.medium.append('\0');
    std::optional<std::expected<PdfFontFamilies, QString>> elsewhere;
    const std::unique_ptr<QThread> thread(QThread::create([&] { elsewhere = registerPdfFonts(other); }));
    thread->start();
    QVERIFY(thread->wait(10000));
    QVERIFY(elsewhere && !*elsewhere);
    QVERIFY(!registeredPdfFonts(other));
    // The start's own are known, and asking changes nothing.
    const auto known = registeredPdfFonts(*m_documents.fonts);
    QVERIFY(known);
    QCOMPARE(registerPdfFonts(*m_documents.fonts).value().regular, known->regular);
    // A family no screen draws with.
    QVERIFY(!QGuiApplication::font().families().contains(known->regular));
    QCOMPARE(fontsChanged.size(), 0);
}

void DocumentThreadsTest::fontsNotRegisteredAtStartMakeNoDocument()
{
    QSignalSpy fontsChanged(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    auto other = std::make_shared<PdfFontBytes>(*m_documents.fonts);
    other->bold.append('\0');
    const auto written = QCoro::waitFor(writeInvoicePdf(
        saleOfTen(0), InvoicePdfServices { other, m_documents.preferences, QUrl(u"https://example.org"_s) }));
    QCOMPARE(written, InvoicePdfResult(std::unexpected(ApiTexts::unknownError)));
    QCOMPARE(fontsChanged.size(), 0);
}

int main(int argc, char *argv[])
{
    // The render loop of a desktop window: the scene graph draws text on a
    // thread of its own and lets go of it there.
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "threaded");
    QGuiApplication app(argc, argv);
    DocumentThreadsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "DocumentThreadsTest.moc"
