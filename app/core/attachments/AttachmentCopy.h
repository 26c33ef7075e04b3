#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Names that come from the service or a picked file become file names and
// URL paths only in these forms: an image id of ASCII letters, digits, "_"
// and "-" (so no separator, no "..", no leading "."), and an extension of a
// "." and one to eight ASCII letters or digits.
[[nodiscard]] bool isPlainImageId(const QString &id);
[[nodiscard]] bool isPlainExtension(const QString &extension);

// A file directly in the app's documents directory (made when missing) named
// by an id the service gave (plus ".suffix" when `suffix` is not empty); none
// when the directory is unknown or cannot be made, or the id or suffix is not
// of the plain form.
std::optional<QString> documentsFilePath(const QString &id, const QString &suffix);

// Writes the whole file or nothing: a reader never sees half a file, and of
// two writers of the same file the later one wins with its whole content.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// Keeps a local copy of a photo that the service accepted, in the documents
// directory under the image id the service gave it and the picked file's own
// extension, so that the next form showing it needs no download. The copy's
// path, or none when it could not be written; callers go on without it.
std::optional<QString> saveAttachmentCopy(const QString &pickedFile, const QString &imageId);

// The file name a photo travels under in a multipart body: "image." and the
// picked file's extension in lower case when that is plain ASCII, else
// "image.jpg". The picked file's own name never leaves the device.
[[nodiscard]] QString uploadFileName(const QString &pickedFile);

// The content type a photo travels under: the picked file's own image type
// (by its name, else by its content), "image/jpeg" when it is no image
// type known to this system.
[[nodiscard]] QString uploadContentType(const QString &pickedFile);
