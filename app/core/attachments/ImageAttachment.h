#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ApiHttpClient;

// What an attachment field holds: the current photo file, or none. The form
// gives the record's image id and type; load() then fills the file from the
// local copy or the service. Another record's id or type clears the file and
// the loads under way: what was shown belongs to the record before. A picked
// photo is re-encoded at quality 33 into a folder of the field's own, under
// a name the field makes. Picking, decoding and downloading fail silently:
// the field stays as it was.
class ImageAttachment : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString imageId READ imageId WRITE setImageId NOTIFY imageChanged)
    Q_PROPERTY(QString imageType READ imageType WRITE setImageType NOTIFY imageChanged)
    Q_PROPERTY(bool transactionPhoto MEMBER m_transactionPhoto NOTIFY imageChanged)
    Q_PROPERTY(QString file READ file NOTIFY fileChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY fileChanged)
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY fileChanged)
    // The photo's own width and height in pixels, for the preview.
    Q_PROPERTY(QSize pixelSize READ pixelSize NOTIFY fileChanged)

public:
    static constexpr int pickQuality = 33;

    using ClientSource = std::function<std::shared_ptr<ApiHttpClient>()>;

    explicit ImageAttachment(QObject *parent = nullptr);
    ImageAttachment(ClientSource client, QObject *parent = nullptr);

    // The local copy, else a download; only with a plain image id and type.
    Q_INVOKABLE void load();
    // Another record's photo, or none: its id and type, then load().
    Q_INVOKABLE void showRecord(const QString &imageId, const QString &imageType);
    // The camera row: the desktop host has none, so nothing changes.
    Q_INVOKABLE bool takePhoto();
    // The gallery row: the host's image picker, then useGalleryFile() with
    // the chosen file; a cancel or a missing picker changes nothing.
    Q_INVOKABLE void pickFromGallery();
    // A file chosen in the gallery (file picker); false when it could not be
    // read or re-encoded, the field unchanged.
    Q_INVOKABLE bool useGalleryFile(const QUrl &chosen);
    Q_INVOKABLE void remove();

    [[nodiscard]] QString imageId() const { return m_imageId; }
    void setImageId(const QString &imageId);
    [[nodiscard]] QString imageType() const { return m_imageType; }
    void setImageType(const QString &imageType);
    [[nodiscard]] QString file() const { return m_file; }
    [[nodiscard]] QUrl fileUrl() const;
    [[nodiscard]] bool hasFile() const { return !m_file.isEmpty(); }
    [[nodiscard]] QSize pixelSize() const { return m_pixelSize; }

Q_SIGNALS:
    void imageChanged();
    void fileChanged();
    // The form's on-changed and on-removed.
    void picked(const QString &file);
    void removed();
    // load() has finished, whatever it found.
    void loadFinished();

private:
    void setFile(const QString &file);
    // Another record: nothing of the one before stays, nor arrives later.
    void showAnotherRecord();

    ClientSource m_client;
    QString m_imageId;
    QString m_imageType;
    bool m_transactionPhoto = true;
    QString m_file;
    QSize m_pixelSize;
    std::unique_ptr<QTemporaryDir> m_picks;
    int m_pickCount = 0;
    int m_loads = 0;
};
