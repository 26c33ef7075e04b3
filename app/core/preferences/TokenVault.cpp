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

QCoro::Task<bool> TokenVault::clear()
{
    co_return co_await write(QString());
}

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

QCoro::Task<bool> OwnerOnlyFileVault::clear()
{
    co_return remove();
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

QCoro::Task<KeychainVault::KeychainRead> KeychainVault::readKeychain()
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(tokenKey);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() == QKeychain::NoError)
        co_return KeychainRead { true, job.textData() };
    co_return KeychainRead { job.error() == QKeychain::EntryNotFound, QString() };
}

QCoro::Task<bool> KeychainVault::writeKeychain(QString token)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(tokenKey);
    job.setTextData(token);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    co_return job.error() == QKeychain::NoError;
}

QCoro::Task<bool> KeychainVault::clearKeychain()
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(tokenKey);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    co_return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

QCoro::Task<QString> KeychainVault::read()
{
    auto fallback = m_fallback;
    // The file is there only when the last write went to it: it is current.
    if (QFile::exists(fallback->path()))
        co_return co_await fallback->read();
    if (m_keychainFailed)
        co_return QString();
    const KeychainRead answer = co_await readKeychain();
    if (!answer.answered)
        m_keychainFailed = true;
    co_return answer.token;
}

QCoro::Task<bool> KeychainVault::write(QString token)
{
    auto fallback = m_fallback;
    if (!m_keychainFailed) {
        if (co_await writeKeychain(token)) {
            // The file must not outlive a write to the keychain: a read
            // would take it for the current token. Failing that, it gets
            // the same token.
            if (fallback->remove())
                co_return true;
            co_return co_await fallback->write(token);
        }
        m_keychainFailed = true;
    }
    // The keychain may still answer reads: an older token left there must
    // not stay behind in it.
    co_await clearKeychain();
    co_return co_await fallback->write(token);
}

QCoro::Task<bool> KeychainVault::clear()
{
    auto fallback = m_fallback;
    // A keychain that failed before may answer again; ask it anyway.
    const bool keychainCleared = co_await clearKeychain();
    const bool fileRemoved = fallback->remove();
    co_return keychainCleared &&fileRemoved;
}

std::shared_ptr<TokenVault> defaultTokenVault(const QString &directory)
{
    auto file
        = std::make_shared<OwnerOnlyFileVault>(QDir(directory).filePath(QStringLiteral("session-token")));
    if (qEnvironmentVariable("NILAR_TOKEN_STORE") == QLatin1String("file"))
        return file;
    return std::make_shared<KeychainVault>(QStringLiteral("nilar"), file);
}
