/*
 * Reads, writes and removes secrets under the store's service name, each through a QtKeychain job
 * on the stack that Run starts and waits for, mapping the job's error to a SecretStatus.
 */
#include "platform/linux/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace platform {
namespace {

// Runs a job to its end; the job's error decides the status.
SecretStatus Run(QKeychain::Job& job, const QString& key) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // The flag covers a job that finishes inside start(), which would leave nothing to quit the
    // loop.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    switch (job.error()) {
    case QKeychain::NoError: return SecretStatus::Ok;
    case QKeychain::EntryNotFound: return SecretStatus::NotFound;
    default: return SecretStatus::Unavailable;
    }
}

} // namespace

SecretRead KeychainSecretStore::Read(const QString& key) {
    QKeychain::ReadPasswordJob job(m_service);
    const SecretStatus status = Run(job, key);
    return {status, status == SecretStatus::Ok ? job.textData() : QString()};
}

SecretStatus KeychainSecretStore::Write(const QString& key, const QString& value) {
    QKeychain::WritePasswordJob job(m_service);
    job.setTextData(value);
    return Run(job, key);
}

SecretStatus KeychainSecretStore::Remove(const QString& key) {
    QKeychain::DeletePasswordJob job(m_service);
    const SecretStatus status = Run(job, key);
    // A missing entry counts as removed, so removing twice succeeds.
    return status == SecretStatus::NotFound ? SecretStatus::Ok : status;
}

} // namespace platform
