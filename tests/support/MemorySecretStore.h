/*
 * Holds secrets in a map for tests. When running is false, every call reports the store as
 * unavailable and leaves the map as it was.
 */
#pragma once
// A secret store in memory, or one that is not running at all.
#include "platform/SecretStore.h"

#include <map>

class MemorySecretStore : public platform::SecretStore {
public:
    bool running = true;
    std::map<QString, QString> values;

    platform::SecretRead Read(const QString& key) override {
        if (!running) return {platform::SecretStatus::Unavailable, {}};
        const auto it = values.find(key);
        if (it == values.end()) return {platform::SecretStatus::NotFound, {}};
        return {platform::SecretStatus::Ok, it->second};
    }
    platform::SecretStatus Write(const QString& key, const QString& value) override {
        if (!running) return platform::SecretStatus::Unavailable;
        // Writing an existing key replaces its value.
        values[key] = value;
        return platform::SecretStatus::Ok;
    }
    platform::SecretStatus Remove(const QString& key) override {
        if (!running) return platform::SecretStatus::Unavailable;
        // Removing a key that is not there still reports success.
        values.erase(key);
        return platform::SecretStatus::Ok;
    }
};
