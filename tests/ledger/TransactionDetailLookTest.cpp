#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "FixedDirectories.h"
#include "ItemText.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// How an entry's detail sheet lays itself out, opened from the home's
// amounts page against the reference service: the band's buttons, the
// details box's icons, the photo's preview and an invoice's lines; and how
// the page's rows set a party's name.
class TransactionDetailLookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theBandHoldsItsButtonsAndThePreviewIsASquare();
    void everyPartyNameStandsAtTheRowsStart();
    void anInvoicesLinesAreSeparated();

private:
    [[nodiscard]] QString createEntry(
        int party, BookTransActionType direction, std::optional<QJsonArray> lines = std::nullopt);
    [[nodiscard]] QRectF sceneRect(const QQuickItem *item) const
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    void grab(const QString &name) const
    {
        QVERIFY(m_app->waitForPicture());
        QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + u".png"_s));
    }

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    QTemporaryDir m_dir;
    QTemporaryDir m_documents;
    std::unique_ptr<AppWindowHarness> m_app;
    QString m_entry;
    QString m_invoice;
    // One entry of each party but the first, in the order of their names.
    QStringList m_named;
};

void TransactionDetailLookTest::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_documents.isValid());
    QVERIFY(m_service.start());
    // Names whose first strong letter is Latin, or that open with "<",
    // beside the Persian one.
    QVERIFY(m_world.create({ .parties = { { u"علی رضایی"_s, {} }, { u"Ali Rezaei"_s, {} },
                                 { u"<b>نیما</b>"_s, {} }, { u"<Nima> رضا"_s, {} } },
        .commodities = { { u"برنج"_s, u"کیلو"_s, 50, 90, 120 }, { u"نمک"_s, u"بسته"_s, 50, {}, 40 } },
        .bankAccounts = { { u"ملت"_s, 100000 } } }));
    // A small photo: far under the preview's size.
    const QString photo = m_dir.filePath(u"receipt.jpg"_s);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x2A, 0x9D, 0x8F));
    QVERIFY(image.save(photo, "JPG"));
    BookTransactionInput input;
    input.partyId = m_world.partyIds().constFirst();
    input.amount = 5000;
    input.bankId = m_world.bankAccountIds().constFirst();
    input.dateText = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    input.description = u"نقد"_s;
    input.imageFile = photo;
    input.ioType = toWire(BookTransActionType::income);
    const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    QVERIFY(created);
    m_entry = created->id;
    for (int party = 1; party < m_world.partyIds().size(); ++party)
        m_named << createEntry(party, BookTransActionType::outcome);
    m_invoice = createEntry(0, BookTransActionType::outcome,
        QJsonArray {
            QJsonObject { { "id", m_world.commodityIds().at(0) }, { "amount", 2 }, { "price", 120 } },
            QJsonObject { { "id", m_world.commodityIds().at(1) }, { "amount", 3 }, { "price", 40 } } });
    QVERIFY(!m_named.contains(QString()) && !m_invoice.isEmpty());
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    // Where the sheet keeps the photo it downloads.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        u"dirs"_s, std::make_shared<FixedDirectories>(m_documents.path()));
    m_app->click(m_app->find(u"bottomBarItem3"_s));
    QTRY_VERIFY(m_app->find(u"amount-"_s + m_entry) && m_app->find(u"amount-"_s + m_entry)->isVisible());
}

QString TransactionDetailLookTest::createEntry(
    int party, BookTransActionType direction, std::optional<QJsonArray> lines)
{
    BookTransactionInput input;
    input.partyId = m_world.partyIds().at(party);
    input.amount = lines ? 360 : 700;
    input.dateText = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    input.ioType = toWire(direction);
    input.commodities = std::move(lines);
    const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    return created ? created->id : QString();
}

void TransactionDetailLookTest::theBandHoldsItsButtonsAndThePreviewIsASquare()
{
    m_app->click(m_app->find(u"amount-"_s + m_entry));
    QQuickItem *close = m_app->waitForShown(u"detailClose"_s);
    QVERIFY(close);
    // The close and trash buttons stand inside the coloured band, on either
    // side of the title.
    const QQuickItem *title = m_app->find(u"sheetTitle"_s);
    const QRectF band = sceneRect(title->parentItem());
    for (const QString &name : { u"detailClose"_s, u"detailDelete"_s })
        QVERIFY2(band.contains(sceneRect(m_app->find(name))), qPrintable(name));
    QVERIFY(sceneRect(close).right() > sceneRect(title).right());
    QVERIFY(sceneRect(m_app->find(u"detailDelete"_s)).left() < sceneRect(title).left());
    QQuickItem *photo = m_app->waitForShown(u"detailPhoto"_s);
    QVERIFY(photo);
    grab(u"amounts-detail-sheet-photo"_s);

    // The preview shows the small photo at 256 by 256; its close button
    // puts it away.
    m_app->click(photo);
    QQuickItem *preview = m_app->waitForShown(u"imagePreview"_s);
    QVERIFY(preview);
    QCOMPARE(preview->size(), QSizeF(256, 256));
    grab(u"amounts-detail-photo-preview"_s);
    m_app->click(m_app->find(u"previewClose"_s));
    QTRY_VERIFY(!m_app->find(u"imagePreview"_s) || !m_app->find(u"imagePreview"_s)->isVisible());
    QVERIFY(m_app->find(u"detailEdit"_s)->isVisible());
    m_app->click(m_app->find(u"detailClose"_s));
    QTRY_VERIFY(!shown(m_app->find(u"detailEdit"_s)));
}

void TransactionDetailLookTest::everyPartyNameStandsAtTheRowsStart()
{
    // The row reads from the right whatever letter a name opens with: each
    // name is drawn against the row's right, where the Persian one is.
    for (const QString &entry : m_named)
        QTRY_VERIFY(shown(m_app->find(u"amount-"_s + entry)));
    QVERIFY(m_app->waitForPicture());
    const QImage shot = m_app->window()->grabWindow();
    for (const QString &entry : QStringList { m_entry } + m_named) {
        const QQuickItem *name
            = AppWindowHarness::findUnder(m_app->find(u"amount-"_s + entry), u"amountParty"_s);
        QVERIFY(name);
        const QRectF box = sceneRectOf(name);
        const QRect ink = inkBounds(shot, box);
        QVERIFY2(!ink.isEmpty(), qPrintable(textOf(name)));
        QVERIFY2(box.right() - ink.right() <= 4,
            qPrintable(u"%1 ends %2 points short of the row's right"_s.arg(textOf(name))
                           .arg(box.right() - ink.right())));
    }
    grab(u"amounts-list-latin-names"_s);
}

void TransactionDetailLookTest::anInvoicesLinesAreSeparated()
{
    m_app->click(m_app->find(u"amount-"_s + m_invoice));
    QVERIFY(m_app->waitForShown(u"detailLines"_s));
    QQuickItem *first = m_app->waitForShown(u"detailLine_0"_s);
    QQuickItem *second = m_app->waitForShown(u"detailLine_1"_s);
    QVERIFY(first && second);
    // A divider between the two lines, across the box.
    const QQuickItem *divider = AppWindowHarness::findUnder(second, u"lineDivider"_s);
    QVERIFY(shown(divider));
    const QRectF line = sceneRectOf(divider);
    QVERIFY(line.top() >= sceneRectOf(first).bottom() - 1 && line.bottom() <= sceneRectOf(second).top() + 2);
    QVERIFY(line.width() >= sceneRectOf(first).width() - 1);
    QVERIFY(!shown(AppWindowHarness::findUnder(first, u"lineDivider"_s)));
    // Each line's total stands at the line's far end, across from its name.
    grab(u"amounts-detail-invoice-lines"_s);
    const QImage shot = m_app->window()->grabWindow();
    for (QQuickItem *goods : { first, second }) {
        const QRect ink = inkBounds(shot, sceneRectOf(AppWindowHarness::findUnder(goods, u"lineTotal"_s)));
        QVERIFY2(!ink.isEmpty() && ink.left() - sceneRectOf(goods).left() <= 4,
            qPrintable(
                u"the total starts %1 points into the line"_s.arg(ink.left() - sceneRectOf(goods).left())));
    }
    m_app->click(m_app->find(u"detailClose"_s));
    QTRY_VERIFY(!shown(m_app->find(u"detailLines"_s)));
}

QTEST_MAIN(TransactionDetailLookTest)
#include "TransactionDetailLookTest.moc"
