#pragma once

#include <QIdentityProxyModel>
#include <QString>

// The save dialog's file list as a Persian reader expects it: sizes in
// Persian digits and units, a file's type by its extension, and the time of
// its last change as a Jalali date. Qt's own dialog shows these through the
// system's locale, the Gregorian calendar and the system's type names, which
// have no Persian. Names and the folders' own rows are left as they come.
class PersianFileListModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of the sizes and of the dates in Qt's file list.
    static constexpr int sizeColumn = 1;
    static constexpr int modifiedColumn = 3;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// A file's size in the largest unit that keeps it at least 1, with one
// decimal beyond bytes: "۷۰۰ بایت", "۲.۹ کیلوبایت".
[[nodiscard]] QString persianFileSize(qint64 bytes);
