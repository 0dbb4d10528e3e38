#pragma once
// The per-user settings store on Linux.
#include "platform/SettingsStore.h"

#include <memory>

class QSettings;

namespace platform {

// INI file kept by QSettings; one INI section per settings section.
class IniSettingsStore : public SettingsStore {
public:
    // The user's store: $XDG_CONFIG_HOME/Tolvane/Tolvane.ini.
    IniSettingsStore();
    explicit IniSettingsStore(const QString& iniPath);
    ~IniSettingsStore() override;

    static QString DefaultPath();
    QString path() const;

    QString ReadSetting(const QString& section, const QString& key,
                        const QString& defaultValue = {}) const override;
    bool HasSetting(const QString& section, const QString& key) const override;
    void WriteSetting(const QString& section, const QString& key, const QString& value) override;
    void RemoveSetting(const QString& section, const QString& key) override;
    void RemoveSection(const QString& section) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
