#include "AppWindowHarness.h"
#include "FixedDirectories.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// How an entry's detail sheet lays itself out, opened from the home's
// amounts page against the reference service: the band's buttons, the
// details box's icons, and the photo's preview.
class TransactionDetailLookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theBandHoldsItsButtonsAndThePreviewIsASquare();

private:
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
};

void TransactionDetailLookTest::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_documents.isValid());
    QVERIFY(m_service.start());
    QVERIFY(
        m_world.create({ .parties = { { u"علی رضایی"_s, {} } }, .bankAccounts = { { u"ملت"_s, 100000 } } }));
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
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    // Where the sheet keeps the photo it downloads.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        u"dirs"_s, std::make_shared<FixedDirectories>(m_documents.path()));
    m_app->click(m_app->find(u"bottomBarItem3"_s));
    QTRY_VERIFY(m_app->find(u"amount-"_s + m_entry) && m_app->find(u"amount-"_s + m_entry)->isVisible());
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
}

QTEST_MAIN(TransactionDetailLookTest)
#include "TransactionDetailLookTest.moc"
