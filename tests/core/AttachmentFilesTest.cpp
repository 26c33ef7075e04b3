/*
 * Runs the attachment code against a scripted local HTTP server and a temporary documents folder,
 * and judges it by the requests that arrived and the files that were left. init() builds both and
 * enters the folder and a client in the process-wide registries. The saving and loading functions
 * find the folder there, and the image provider, built without a client, gets its server and token
 * there too. A test scripts a reply by path, drives a coroutine with QCoro::waitFor or waits for a
 * signal, and then looks at m_server and m_documents.
 */
#include "FixedDirectories.h"
#include "ScriptedServer.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/attachments/AttachmentDownload.h"
#include "core/attachments/AttachmentImageProvider.h"
#include "core/attachments/ImageAttachment.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// Encodes a plain one-colour image in memory. The tests tell pictures apart by size alone:
// pngBytes(5, 7) must decode to 5 by 7 pixels, so give pictures that a test compares different
// sizes.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A short write counts as a failure too. The local QFile closes on return, which flushes the bytes
// before the caller hands the path on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array, so comparing with non-empty bytes also
// proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Attachment files: which names may become files and addresses, downloads
// with the bearer header, local copies, the image provider of the lists,
// and the field's own file.
class AttachmentFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every test function and around every row of a
    // data-driven one, so no row sees files or requests of the row before.
    void init();
    void cleanup();
    void onlyPlainNamesMakeAnAddress_data();
    void onlyPlainNamesMakeAnAddress();
    void downloadSendsTheBearerHeaderAndKeepsTheCopy_data();
    void downloadSendsTheBearerHeaderAndKeepsTheCopy();
    void aFailedReplyIsNeverStored_data();
    void aFailedReplyIsNeverStored();
    void aTraversalIdIsNeverRequestedNorWritten();
    void twoDownloadsOfOnePhotoLeaveItWhole();
    void theLocalCopyIsUsedWithoutACall();
    void savedCopyTakesThePickedExtension();
    void theUploadNameIsOurOwn_data();
    void theUploadNameIsOurOwn();
    void providerLoadsWithTheHeaderAndCaches();
    void providerRefusesTraversalAndDoesNotCacheFailures();
    void fieldReencodesAPickAndRemovesIt();
    void fieldLoadsTheRecordsPhoto();
    void anotherRecordNeverShowsTheLastOnesPhoto();

private:
    // Builds a new client on each call. It reads the address of the current m_server, so it must
    // not be called before init() has made the server. The token appears in requests as "Bearer
    // tok-1".
    std::shared_ptr<ApiHttpClient> client() const
    {
        return std::make_shared<ApiHttpClient>(QUrl(m_server->baseAddress()), QStringLiteral("tok-1"));
    }
    QImage requestPicture(AttachmentImageProvider &provider, const QString &id, QString *error);

    std::unique_ptr<ScriptedServer> m_server;
    // cleanup() leaves this folder alone. The next init() replaces the pointer, and the old
    // QTemporaryDir deletes its folder as it goes.
    std::unique_ptr<QTemporaryDir> m_documents;
};

// Server and folder come first because the registrations below use them: client() reads the
// server's address and FixedDirectories takes the folder's path.
void AttachmentFilesTest::init()
{
    m_server = std::make_unique<ScriptedServer>();
    m_documents = std::make_unique<QTemporaryDir>();
    // Both registries are singletons that live as long as the process, so entries of an earlier
    // test would stay in force without these resets.
    PlatformPlugins::instance().reset();
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        QStringLiteral("dirs"), std::make_shared<FixedDirectories>(m_documents->path()));
    ServiceLocator::instance().reset();
    ServiceLocator::instance().registerSingleton(client());
}

// The registries let go of their entries before the server is destroyed, so the registered client
// does not stay behind with the address of a server that is gone.
void AttachmentFilesTest::cleanup()
{
    ServiceLocator::instance().reset();
    PlatformPlugins::instance().reset();
    m_server.reset();
}

void AttachmentFilesTest::onlyPlainNamesMakeAnAddress_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("transaction");
    QTest::addColumn<QString>("path"); // empty: refused
    QTest::newRow("no type: .jpg") << "a1"
                                   << "" << true << "transaction/a1.jpg";
    QTest::newRow("commodity") << "a1"
                               << ".png" << false << "commodity/a1.png";
    QTest::newRow("service id") << "65f1c0ffee0123456789abcd"
                                << ".jpeg" << true << "transaction/65f1c0ffee0123456789abcd.jpeg";
    // From here on the rows are refusals. Each one spoils either the id or the type and keeps the
    // other valid ("a1" or ".jpg"), so a failing row points at one rule.
    QTest::newRow("parent dir id") << ".."
                                   << ".jpg" << true << "";
    QTest::newRow("traversal id") << "../../etc/passwd"
                                  << ".jpg" << true << "";
    QTest::newRow("separator id") << "a/b"
                                  << ".jpg" << true << "";
    QTest::newRow("backslash id") << "a\\b"
                                  << ".jpg" << true << "";
    QTest::newRow("hidden id") << ".a1"
                               << ".jpg" << true << "";
    QTest::newRow("query in id") << "a1?x=1"
                                 << ".jpg" << true << "";
    QTest::newRow("non-ascii id") << "عکس"
                                  << ".jpg" << true << "";
    QTest::newRow("traversal type") << "a1"
                                    << "/../../x" << true << "";
    QTest::newRow("type without dot") << "a1"
                                      << "jpg" << true << "";
    QTest::newRow("double dot type") << "a1"
                                     << "..jpg" << true << "";
}

void AttachmentFilesTest::onlyPlainNamesMakeAnAddress()
{
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(bool, transaction);
    QFETCH(QString, path);
    const auto address = AttachmentAddress::of(id, type, transaction);
    // The address must exist exactly when the row names a path; an empty path column stands for a
    // refusal.
    QCOMPARE(address.has_value(), !path.isEmpty());
    if (!address) {
        // The parser must refuse the same parts once they are glued together: "a1" with type "jpg"
        // becomes "transaction/a1jpg", which has no extension. The return is needed because the
        // checks below dereference the address.
        QVERIFY(!AttachmentAddress::fromPath((transaction ? "transaction/" : "commodity/") + id + type));
        return;
    }
    QCOMPARE(address->path(), path);
    // The local name is the path without its first section: "transaction/a1.jpg" is kept as
    // "a1.jpg" directly in the documents folder.
    QCOMPARE(address->localCopy().value_or(QString()),
        QDir(m_documents->path()).filePath(path.section(QLatin1Char('/'), 1)));
    // Parsing a path and writing it out again must give the same text, since the image provider
    // receives its ids in this form.
    const auto back = AttachmentAddress::fromPath(path);
    QVERIFY(back);
    QCOMPARE(back->path(), path);
}

void AttachmentFilesTest::downloadSendsTheBearerHeaderAndKeepsTheCopy_data()
{
    QTest::addColumn<bool>("transaction");
    QTest::addColumn<QByteArray>("served");
    // The served text is used twice: as the key of the scripted reply and, after "/ac/", as the
    // request path that must arrive.
    QTest::newRow("transaction photo") << true << QByteArray("transaction/a1.jpg");
    QTest::newRow("commodity photo") << false << QByteArray("commodity/a1.jpg");
}

void AttachmentFilesTest::downloadSendsTheBearerHeaderAndKeepsTheCopy()
{
    QFETCH(bool, transaction);
    QFETCH(QByteArray, served);
    const QByteArray photo = pngBytes(4, 3);
    m_server->script(served, { 200, photo, "image/jpeg" });
    // The empty type makes this a1.jpg although the body is a PNG. The bytes are compared as they
    // were sent, so a download that converted or checked the picture would fail here.
    const auto file
        = QCoro::waitFor(downloadAttachment(client(), *AttachmentAddress::of("a1", {}, transaction)));
    QVERIFY(file);
    QCOMPARE(*file, QDir(m_documents->path()).filePath(QStringLiteral("a1.jpg")));
    QCOMPARE(readFile(*file), photo);
    const auto request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, "/ac/" + served);
    QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer tok-1"));
}

void AttachmentFilesTest::aFailedReplyIsNeverStored_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("404 page") << 404 << QByteArray("<html>not found</html>");
    QTest::newRow("401 json") << 401 << QByteArray(R"({"message":"unauthorized"})");
    QTest::newRow("500") << 500 << QByteArray("oops");
    // A success status is not enough: an empty body counts as a failed download as well.
    QTest::newRow("200 empty") << 200 << QByteArray();
}

void AttachmentFilesTest::aFailedReplyIsNeverStored()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server->script("transaction/a1.jpg", { status, body, "text/html" });
    const auto address = *AttachmentAddress::of("a1", ".jpg", true);
    QVERIFY(!QCoro::waitFor(loadAttachmentImage(client(), address)));
    QVERIFY(!QFile::exists(*address.localCopy()));
    // Looks at the whole folder, not just the expected name, so a partial download left under
    // another visible name would fail the test too.
    QVERIFY(QDir(m_documents->path()).isEmpty());
    // Not cached as a failure either: the next look asks again.
    m_server->script("transaction/a1.jpg", { 200, "PHOTO", "image/jpeg" });
    // "PHOTO" is no picture, yet the load succeeds: loading stores the body without decoding it.
    QCOMPARE(QCoro::waitFor(loadAttachmentImage(client(), address)), address.localCopy());
    QCOMPARE(m_server->requests().size(), 2);
}

void AttachmentFilesTest::aTraversalIdIsNeverRequestedNorWritten()
{
    ImageAttachment field([this] { return client(); });
    field.setProperty("imageId", QStringLiteral("../outside"));
    QSignalSpy finished(&field, &ImageAttachment::loadFinished);
    field.load();
    // There is no wait here on purpose. A refused id must finish inside load() itself, before any
    // event loop runs.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!field.hasFile());
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(!saveAttachmentCopy(QStringLiteral("/etc/hostname"), QStringLiteral("../outside")));
    // documentsFilePath takes the extension without its dot, unlike AttachmentAddress::of, which
    // refuses "jpg" and wants ".jpg". The two refusals check its two arguments in turn.
    QVERIFY(!documentsFilePath(QStringLiteral(".."), QStringLiteral("jpg")));
    QVERIFY(!documentsFilePath(QStringLiteral("a1"), QStringLiteral("j/pg")));
    QVERIFY(QDir(m_documents->path()).isEmpty());
}

void AttachmentFilesTest::twoDownloadsOfOnePhotoLeaveItWhole()
{
    const QByteArray photo = pngBytes(300, 200);
    m_server->script("transaction/a1.png", { 200, photo, "image/png" });
    const auto address = *AttachmentAddress::of("a1", ".png", true);
    // Both downloads are created before either is awaited, so they can overlap while the event
    // loop inside waitFor runs. Both write to the same target, a1.png, and each must report that
    // path.
    auto first = downloadAttachment(client(), address);
    auto second = downloadAttachment(client(), address);
    QCOMPARE(QCoro::waitFor(std::move(first)), address.localCopy());
    QCOMPARE(QCoro::waitFor(std::move(second)), address.localCopy());
    // Whichever download ends last, the file must hold one complete photo and no mixture of two
    // writes.
    QCOMPARE(readFile(*address.localCopy()), photo);
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_documents->path()).entryList(QDir::Files), QStringList { QStringLiteral("a1.png") });
}

void AttachmentFilesTest::theLocalCopyIsUsedWithoutACall()
{
    // No type means .jpg, so the file written next is a1.jpg, the name the load looks for. Its
    // content is not a picture either; being there is enough.
    const auto address = *AttachmentAddress::of("a1", {}, true);
    QVERIFY(writeFile(*address.localCopy(), "LOCAL"));
    QCOMPARE(QCoro::waitFor(loadAttachmentImage(client(), address)), address.localCopy());
    QVERIFY(m_server->requests().isEmpty());
    // A copy under another extension is not this photo.
    const auto other = *AttachmentAddress::of("a1", ".png", true);
    // No reply is scripted for a1.png, so this load comes back empty. The recorded request is the
    // proof that a1.jpg on disk was not taken instead.
    QVERIFY(!QCoro::waitFor(loadAttachmentImage(client(), other)));
    QCOMPARE(m_server->lastRequest().path, QByteArray("/ac/transaction/a1.png"));
}

void AttachmentFilesTest::savedCopyTakesThePickedExtension()
{
    // The picked files live in a folder of their own, so a file that turns up in m_documents can
    // only be the copy.
    QTemporaryDir picks;
    const QString picked = picks.filePath(QStringLiteral("x.jpeg"));
    QVERIFY(writeFile(picked, "PICKED"));
    // The base name comes from the id and the extension from the picked file: x.jpeg saved for a1
    // becomes a1.jpeg.
    const auto copy = saveAttachmentCopy(picked, QStringLiteral("a1"));
    QVERIFY(copy);
    QCOMPARE(*copy, QDir(m_documents->path()).filePath(QStringLiteral("a1.jpeg")));
    QCOMPARE(readFile(*copy), QByteArray("PICKED"));
    // The record's ".jpg" does not find it: the field downloads a1.jpg.
    m_server->script("transaction/a1.jpg", { 200, "SERVED", "image/jpeg" });
    const auto loaded
        = QCoro::waitFor(loadAttachmentImage(client(), *AttachmentAddress::of("a1", ".jpg", true)));
    QVERIFY(loaded);
    QCOMPARE(readFile(*loaded), QByteArray("SERVED"));
    // A source that does not exist gives an empty result, not a path to a file that was never
    // written.
    QVERIFY(!saveAttachmentCopy(picks.filePath(QStringLiteral("missing.jpg")), QStringLiteral("a2")));
}

void AttachmentFilesTest::theUploadNameIsOurOwn_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("plain") << "receipt.jpg" << QByteArray("image.jpg");
    // Only the extension survives from the picked name, and it is lowered: IMG_0001.JPEG is sent
    // as image.jpeg.
    QTest::newRow("upper case") << "IMG_0001.JPEG" << QByteArray("image.jpeg");
    // Sent as it is, this name would close the quoted file name and start a new header line within
    // the part. The text after the last dot is still a plain "png" and is kept.
    QTest::newRow("quote and line break") << "a\"b\r\nX-Evil: 1.png" << QByteArray("image.png");
    QTest::newRow("persian name") << "رسید.jpg" << QByteArray("image.jpg");
    // An extension with other characters in it is dropped as a whole and replaced by jpg, as is a
    // missing one.
    QTest::newRow("odd extension") << "photo.j\"pg" << QByteArray("image.jpg");
    QTest::newRow("no extension") << "photo" << QByteArray("image.jpg");
}

void AttachmentFilesTest::theUploadNameIsOurOwn()
{
    QFETCH(QString, picked);
    QFETCH(QByteArray, sent);
    QTemporaryDir picks;
    const QString path = picks.filePath(picked);
    // The file is really created under the picked name, so these rows need a file system that
    // allows quotes and line breaks in names.
    QVERIFY(writeFile(path, "PHOTO"));
    m_server->script("book/transaction", { 200, "{}", "application/json" });
    const MultipartBody body { { QStringLiteral("image"),
        MultipartFile { path, QStringLiteral("image/jpg") } } };
    QVERIFY(QCoro::waitFor(client()->post(QStringLiteral("book/transaction"), body)));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.parts.size(), 1);
    QCOMPARE(request.parts[0].name, QByteArray("image"));
    QCOMPARE(request.parts[0].fileName, sent);
    QCOMPARE(request.parts[0].content, QByteArray("PHOTO"));
}

// Plays the part of the QML engine for one picture. A null image means a failure or no answer
// within five seconds; in the second case *error keeps its former value.
QImage AttachmentFilesTest::requestPicture(
    AttachmentImageProvider &provider, const QString &id, QString *error)
{
    // The caller owns the response, hence the unique_ptr. The invalid QSize() asks for no scaling,
    // so a picture comes back in its own size.
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize()));
    // The spy is attached after the request and wait() counts only signals that arrive while it
    // waits. The provider must therefore emit finished later from the event loop, even for an id
    // it refuses at once.
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    if (!finished.wait(5000))
        return {};
    *error = response->errorString();
    // textureFactory() hands over a new object and may return null when there is no picture.
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    return texture ? texture->image() : QImage();
}

void AttachmentFilesTest::providerLoadsWithTheHeaderAndCaches()
{
    m_server->script("commodity/c1.png", { 200, pngBytes(5, 7), "image/png" });
    AttachmentImageProvider provider;
    QString error;
    const QImage image = requestPicture(provider, QStringLiteral("commodity/c1.png"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(image.size(), QSize(5, 7));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->lastRequest().headers.value("authorization"), QByteArray("Bearer tok-1"));
    // Kept: neither the service nor the disk is asked again.
    QVERIFY(QFile::remove(QDir(m_documents->path()).filePath(QStringLiteral("c1.png"))));
    // The same provider object is asked again, because the kept picture belongs to it or to
    // something it uses. With the file gone, a load from disk could not succeed.
    QCOMPARE(requestPicture(provider, QStringLiteral("commodity/c1.png"), &error).size(), QSize(5, 7));
    QCOMPARE(m_server->requests().size(), 1);
}

void AttachmentFilesTest::providerRefusesTraversalAndDoesNotCacheFailures()
{
    AttachmentImageProvider provider;
    QString error;
    // In order: climbing out of the folder, an encoded slash, an unknown folder, a hidden name and
    // a missing extension. Each must end with an error text and without a request.
    for (const char *id : { "transaction/../../secret.jpg", "transaction/..%2Fx.jpg", "other/a1.jpg",
             "transaction/.a1.jpg", "transaction/a1" }) {
        QVERIFY(requestPicture(provider, QString::fromLatin1(id), &error).isNull());
        QVERIFY(!error.isEmpty());
    }
    QVERIFY(m_server->requests().isEmpty());

    m_server->script("transaction/a1.jpg", { 404, "<html>no</html>", "text/html" });
    QVERIFY(requestPicture(provider, QStringLiteral("transaction/a1.jpg"), &error).isNull());
    QVERIFY(QDir(m_documents->path()).isEmpty());
    m_server->script("transaction/a1.jpg", { 200, pngBytes(2, 2), "image/jpeg" });
    // The body is a PNG under a .jpg name and an image/jpeg header, so decoding has to go by the
    // content. The count of two covers the 404 and this reply.
    QCOMPARE(requestPicture(provider, QStringLiteral("transaction/a1.jpg"), &error).size(), QSize(2, 2));
    QCOMPARE(m_server->requests().size(), 2);
}

void AttachmentFilesTest::fieldReencodesAPickAndRemovesIt()
{
    QTemporaryDir picks;
    // The pixels vary strongly, so the JPEG saved at quality 100 is large and the comparison of
    // file sizes further down has a clear margin.
    QImage big(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    // Quotes and an upper-case extension in the picked name show that the field's own file takes
    // over neither.
    const QString picked = picks.filePath(QStringLiteral("my \"holiday\".JPG"));
    QVERIFY(big.save(picked, "JPEG", 100));

    ImageAttachment field([this] { return client(); });
    QSignalSpy changed(&field, &ImageAttachment::picked);
    QSignalSpy removed(&field, &ImageAttachment::removed);
    // A pick that cannot be read returns false, emits nothing and leaves the field empty.
    QVERIFY(!field.useGalleryFile(QUrl::fromLocalFile(picks.filePath(QStringLiteral("missing.jpg")))));
    QVERIFY(!field.takePhoto()); // no camera on this host
    QVERIFY(!field.hasFile());
    QCOMPARE(changed.size(), 0);

    QVERIFY(field.useGalleryFile(QUrl::fromLocalFile(picked)));
    // picked is emitted before useGalleryFile() returns, so the count can be checked without
    // waiting.
    QCOMPARE(changed.size(), 1);
    const QString file = changed.at(0).at(0).toString();
    QCOMPARE(field.file(), file);
    QVERIFY(file.endsWith(QLatin1String(".jpg")));
    QVERIFY(!file.contains(QLatin1String("holiday")));
    QCOMPARE(field.pixelSize(), QSize(640, 480));
    // QImageReader looks at the content here, which shows a real JPEG and not just a .jpg name.
    QCOMPARE(QImageReader(file).format(), QByteArray("jpeg"));
    // Quality 33 makes a smaller file than the picked one.
    QVERIFY(QFileInfo(file).size() < QFileInfo(picked).size());

    // Remove, then pick again: removed, then changed.
    field.remove();
    QVERIFY(!field.hasFile());
    QCOMPARE(removed.size(), 1);
    QVERIFY(field.useGalleryFile(QUrl::fromLocalFile(picked)));
    // The spy was never cleared, so two means one signal for each successful pick and none for the
    // removal.
    QCOMPARE(changed.size(), 2);
    QVERIFY(field.hasFile());
}

void AttachmentFilesTest::fieldLoadsTheRecordsPhoto()
{
    m_server->script("transaction/b2.png", { 200, pngBytes(8, 6), "image/png" });
    ImageAttachment field([this] { return client(); });
    // The properties are set by name, as QML would do. Nothing tells the field which kind of
    // record it shows, and the request goes to the transaction folder.
    field.setProperty("imageId", QStringLiteral("b2"));
    field.setProperty("imageType", QStringLiteral(".png"));
    QSignalSpy finished(&field, &ImageAttachment::loadFinished);
    field.load();
    // Unlike a refused id, a real download finishes only once the event loop has run.
    QVERIFY(finished.wait(5000));
    QCOMPARE(field.file(), QDir(m_documents->path()).filePath(QStringLiteral("b2.png")));
    QCOMPARE(field.pixelSize(), QSize(8, 6));
    QCOMPARE(m_server->lastRequest().headers.value("authorization"), QByteArray("Bearer tok-1"));
}

// One field shows one record after another (the entry detail sheet): a
// record shows its own photo or none, never the one shown before, and a
// load of the record before never lands on the next.
void AttachmentFilesTest::anotherRecordNeverShowsTheLastOnesPhoto()
{
    m_server->script("transaction/a1.png", { 200, pngBytes(8, 6), "image/png" });
    m_server->script("transaction/c3.jpg", { 200, pngBytes(4, 4), "image/png" });
    ImageAttachment field([this] { return client(); });
    QSignalSpy finished(&field, &ImageAttachment::loadFinished);
    // Puts another record into the one field and waits until its load is over. The id and type
    // must be set before load(), and the spy is cleared in between so that an older signal is not
    // taken for this one.
    const auto show = [&field, &finished](const QString &id, const QString &type) {
        field.setProperty("imageId", id);
        field.setProperty("imageType", type);
        finished.clear();
        field.load();
        // A load may finish inside load(), as for a record without a photo, or later. wait() would
        // miss the first kind, so the spy is checked before waiting.
        return !finished.isEmpty() || finished.wait(5000);
    };
    const QDir documents(m_documents->path());

    QVERIFY(show(QStringLiteral("a1"), QStringLiteral(".png")));
    QCOMPARE(field.file(), documents.filePath(QStringLiteral("a1.png")));
    // A record without a photo, then the first again, then another photo.
    QVERIFY(show(QString(), QString()));
    QVERIFY(!field.hasFile());
    QCOMPARE(field.pixelSize(), QSize());
    QVERIFY(show(QStringLiteral("a1"), QStringLiteral(".png")));
    QCOMPARE(field.file(), documents.filePath(QStringLiteral("a1.png")));
    // The empty type becomes .jpg, which is why c3.jpg was scripted above.
    QVERIFY(show(QStringLiteral("c3"), QString()));
    QCOMPARE(field.file(), documents.filePath(QStringLiteral("c3.jpg")));
    QCOMPARE(field.pixelSize(), QSize(4, 4));

    // The first record's download comes back after the field moved on.
    m_server->script("transaction/d4.png", { 200, pngBytes(2, 2), "image/png" });
    // Holding the reply keeps the download of d4 open while the field moves to the next record;
    // otherwise it could be over before the switch.
    m_server->hold("transaction/d4.png");
    field.setProperty("imageId", QStringLiteral("d4"));
    field.setProperty("imageType", QStringLiteral(".png"));
    finished.clear();
    field.load();
    // Wait until the request has reached the server. Moving on earlier could leave no download
    // under way, and the late reply would never be tested.
    QTRY_VERIFY(m_server->requests().size() > 0 && m_server->lastRequest().path.endsWith("d4.png"));
    QVERIFY(show(QString(), QString()));
    // show() has left its own signal in the spy. Clearing it before the release makes the next one
    // belong to the late download.
    finished.clear();
    m_server->release("transaction/d4.png");
    // The overtaken load still reports that it finished, which gives the test a moment to check
    // that its picture was not taken over.
    QVERIFY(finished.wait(5000));
    QVERIFY(!field.hasFile());
}

// Pictures and texture factories belong to Qt GUI, so this main creates a GUI application object.
// The moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AttachmentFilesTest)
#include "AttachmentFilesTest.moc"
