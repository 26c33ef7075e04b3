#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ApiHttpClient;

// Where an attachment lives on the service and on the device. Only a plain
// image id and extension (AttachmentCopy.h) make one; anything else is not
// loaded at all.
struct AttachmentAddress {
    QString imageId;
    QString extension; // with its dot, ".jpg" when the record gives none
    bool transactionPhoto = true; // "transaction/", else "commodity/"

    // From a record's image id and type; none unless both are plain.
    static std::optional<AttachmentAddress> of(
        const QString &imageId, const QString &imageType, bool transactionPhoto);
    // From "transaction/<id><ext>" or "commodity/<id><ext>".
    static std::optional<AttachmentAddress> fromPath(const QString &path);

    // "transaction/a1.jpg": relative to the service's base address.
    [[nodiscard]] QString path() const;
    // The local copy: the documents directory, id and extension; none when
    // there is no documents directory.
    [[nodiscard]] std::optional<QString> localCopy() const;
};

// GETs the photo with the client's bearer header and writes it as the local
// copy (atomically, replacing any file there); the copy's path, or none when
// the call failed, the reply was not 2xx or empty, or the copy could not be
// written. A failed reply is never stored.
QCoro::Task<std::optional<QString>> downloadAttachment(
    std::shared_ptr<ApiHttpClient> client, AttachmentAddress address);

// The local copy when there is one, else the download's.
QCoro::Task<std::optional<QString>> loadAttachmentImage(
    std::shared_ptr<ApiHttpClient> client, AttachmentAddress address);
