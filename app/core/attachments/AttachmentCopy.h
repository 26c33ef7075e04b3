#pragma once

#include <QString>
#include <optional>

// A file directly in the documents directory named by an id the service
// gave (plus ".suffix" when `suffix` is not empty); none when the directory is
// unknown or the id is not a plain file name.
std::optional<QString> documentsFilePath(const QString &id, const QString &suffix);

// Keeps a local copy of a photo that the service accepted, in the documents
// directory under the image id the service gave it and the picked file's own
// extension, so that the next form showing it needs no download. The copy's
// path, or none when it could not be written; callers go on without it.
std::optional<QString> saveAttachmentCopy(const QString &pickedFile, const QString &imageId);
