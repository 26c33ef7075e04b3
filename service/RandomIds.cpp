#include "RandomIds.h"

#include <QRandomGenerator>
#include <vector>

namespace RandomIds {

QByteArray bytes(int count)
{
    // Drawn in one call: the system source costs a system call per draw,
    // and an invoice takes an id for each of its thousands of lines.
    std::vector<quint32> words((std::size_t(count) + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QByteArray(reinterpret_cast<const char *>(words.data()), count);
}

QString newId()
{
    return QString::fromLatin1(bytes(12).toHex());
}

QString verificationCode()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
}

} // namespace RandomIds
