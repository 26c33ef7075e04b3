#include "core/preferences/TokenVault.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {
const QString tokenKey = QStringLiteral("token");
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

OwnerOnlyFileVault::OwnerOnlyFileVault(QString path)
    : m_path(std::move(path))
{
}

QCoro::Task<QString> OwnerOnlyFileVault::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        co_return QString();
    co_return QString::fromUtf8(file.readAll());
}

QCoro::Task<bool> OwnerOnlyFileVault::write(QString token)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        co_return false;
    // Restrict before a byte is written, so the token is never readable by others.
    file.setPermissions(ownerOnly);
    file.write(token.toUtf8());
    const bool ok = file.commit();
    QFile::setPermissions(m_path, ownerOnly);
    co_return ok;
}

bool OwnerOnlyFileVault::remove()
{
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

KeychainVault::KeychainVault(QString service, std::shared_ptr<OwnerOnlyFileVault> fallback)
    : m_service(std::move(service))
    , m_fallback(std::move(fallback))
{
}

QCoro::Task<QString> KeychainVault::read()
{
    auto fallback = m_fallback;
    if (!m_keychainFailed) {
        QKeychain::ReadPasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(tokenKey);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        if (job.error() == QKeychain::NoError)
            co_return job.textData();
        if (job.error() != QKeychain::EntryNotFound)
            m_keychainFailed = true;
        else if (!QFile::exists(fallback->path()))
            co_return QString();
    }
    co_return co_await fallback->read();
}

QCoro::Task<bool> KeychainVault::write(QString token)
{
    auto fallback = m_fallback;
    if (!m_keychainFailed) {
        QKeychain::WritePasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(tokenKey);
        job.setTextData(token);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        if (job.error() == QKeychain::NoError) {
            // A token left in the file from a keychain-less run must not linger.
            fallback->remove();
            co_return true;
        }
        m_keychainFailed = true;
    }
    co_return co_await fallback->write(token);
}

std::shared_ptr<TokenVault> defaultTokenVault(const QString &directory)
{
    auto file
        = std::make_shared<OwnerOnlyFileVault>(QDir(directory).filePath(QStringLiteral("session-token")));
    if (qEnvironmentVariable("NILAR_TOKEN_STORE") == QLatin1String("file"))
        return file;
    return std::make_shared<KeychainVault>(QStringLiteral("nilar"), file);
}
