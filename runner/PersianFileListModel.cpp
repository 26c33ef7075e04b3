/*
 * Rewrites the size, type and date cells of a file list on their way from a QFileSystemModel to a
 * view. PersianFileListModel::data picks the cell by its column, looks the file up in the source
 * model and formats the answer, with persianFileSize choosing the unit for sizes. Other roles and
 * the name column pass through unchanged.
 */
#include "PersianFileListModel.h"

#include "core/format/PersianFormat.h"

#include <QFileSystemModel>

#include <array>
#include <cmath>

namespace {

// The columns of QFileSystemModel.
enum Column {
    // Counting on from their neighbours, name is 0 and type is 2.
    name,
    size = PersianFileListModel::sizeColumn,
    type,
    modified = PersianFileListModel::modifiedColumn
};

} // namespace

QString persianFileSize(qint64 bytes)
{
    static const std::array<QString, 5> units { QStringLiteral("بایت"), QStringLiteral("کیلوبایت"),
        QStringLiteral("مگابایت"), QStringLiteral("گیگابایت"), QStringLiteral("ترابایت") };
    double amount = double(bytes);
    std::size_t unit = 0;
    // Rounded as shown, so that 1023.96 KiB reads as 1 MiB, not as 1,024 KiB.
    const auto shown = [&] { return unit == 0 ? amount : std::round(amount * 10) / 10; };
    // 3000 bytes divide once to 2.93 and show as 2.9 of the second unit; at the last unit the
    // division stops, however large the amount.
    while (shown() >= 1024 && unit + 1 < units.size()) {
        amount /= 1024;
        ++unit;
    }
    return formatGroupedNumber(shown()) + QLatin1Char(' ') + units.at(unit);
}

QVariant PersianFileListModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == Column::name)
        return QIdentityProxyModel::data(index, role);
    // The file system model knows only its own indexes, so the proxy's index is mapped before any
    // lookup.
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
    case Column::size:
        return info.isFile() ? persianFileSize(info.size()) : QString();
    case Column::type:
        // Folders, links and drives keep Qt's (translated) words.
        if (!info.isFile())
            return QIdentityProxyModel::data(index, role);
        // The suffix is what follows the last dot: "a.tar.gz" shows as GZ.
        return info.suffix().isEmpty() ? QStringLiteral("فایل")
                                       : QStringLiteral("فایل ") + info.suffix().toUpper();
    case Column::modified: {
        const QDateTime changed = files->lastModified(source);
        return changed.isValid() ? formatJalaliDate(changed) + QStringLiteral("  ") + formatTime(changed)
                                 : QString();
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}
