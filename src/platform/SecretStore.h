#pragma once
// The desktop's store of secrets (passwords, API secrets): they never go to
// the settings file.
#include <QString>

namespace platform {

enum class SecretStatus { Ok, NotFound, Unavailable };

struct SecretRead {
    SecretStatus status = SecretStatus::NotFound;
    QString value;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual SecretRead Read(const QString& key) = 0;
    virtual SecretStatus Write(const QString& key, const QString& value) = 0;
    // Removing a secret that is not there is Ok.
    virtual SecretStatus Remove(const QString& key) = 0;
};

} // namespace platform
