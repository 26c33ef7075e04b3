#include "core/controller/Controller.h"

ControllerBase::~ControllerBase() = default;

void ControllerBase::publish(QString name, QVariant value)
{
    m_stateName = std::move(name);
    m_stateValue = std::move(value);
    Q_EMIT stateChanged(m_stateName);
}

QString ControllerBase::unqualifiedTypeName(const char *name)
{
    const QString full = QString::fromLatin1(name);
    const qsizetype at = full.lastIndexOf(QLatin1String("::"));
    return at < 0 ? full : full.mid(at + 2);
}
