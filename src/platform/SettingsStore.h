#pragma once
// Per-user store of text values addressed by section and key (the application
// name is fixed to "Tolvane").
#include <QString>

#include <map>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString ReadSetting(const QString& section, const QString& key,
                                const QString& defaultValue = {}) const = 0;
    virtual bool HasSetting(const QString& section, const QString& key) const = 0;
    virtual void WriteSetting(const QString& section, const QString& key, const QString& value) = 0;
    virtual void RemoveSetting(const QString& section, const QString& key) = 0;
    virtual void RemoveSection(const QString& section) = 0;
};

// Keeps everything in memory; for tests and for a store that must not persist.
class MemorySettingsStore : public SettingsStore {
public:
    QString ReadSetting(const QString& section, const QString& key,
                        const QString& defaultValue = {}) const override;
    bool HasSetting(const QString& section, const QString& key) const override;
    void WriteSetting(const QString& section, const QString& key, const QString& value) override;
    void RemoveSetting(const QString& section, const QString& key) override;
    void RemoveSection(const QString& section) override;

private:
    std::map<QString, std::map<QString, QString>> m_values;
};

} // namespace platform
