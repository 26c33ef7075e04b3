#include "RandomIds.h"

#include <QRandomGenerator>

namespace RandomIds {

QByteArray bytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    auto *generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(generator->bounded(256));
    return out;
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
