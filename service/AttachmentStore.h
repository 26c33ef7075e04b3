#pragma once

#include <QString>
#include <httplib.h>

class Call;

// Photos of entries, bank transactions and commodities, kept as files under
// the data directory in "commodity/" and "transaction/". File names are
// made here (a random id and an extension from a fixed list), never taken
// from the client; a row in "attachments" says whose each file is.
class AttachmentStore {
public:
    enum class Folder { Commodity, Transaction };

    struct StoredImage {
        QString id;
        QString extension; // with its dot, such as ".jpg"
    };

    explicit AttachmentStore(QString dataDirectory);

    // Creates the two folders; false when that fails.
    bool prepare(QString *error) const;

    // Writes the photo and records it for the user inside the call's
    // transaction; the file goes again if the call fails.
    StoredImage save(
        Call &call, const QString &userId, Folder folder, const httplib::MultipartFormData &part);
    // Forgets an image inside the call's transaction; its file goes once the
    // call has committed.
    void remove(Call &call, Folder folder, const QString &id, const QString &extension);
    // The same for several images (id, extension).
    void removeAll(Call &call, Folder folder, const QList<std::pair<QString, QString>> &images);

    [[nodiscard]] QString filePath(Folder folder, const QString &id, const QString &extension) const;
    static QString folderName(Folder folder);
    static QString mimeType(const QString &extension);
    // True for the extensions this store writes.
    static bool knownExtension(const QString &extension);

private:
    QString m_directory;
};
