#pragma once
// The per-user settings store on Linux.
#include "platform/SettingsStore.h"

#include <memory>

class QSettings;

namespace platform {

// INI file kept by QSettings; one INI section per settings section. The file
// is readable by its user only (mode 0600, a new folder for it 0700).
class IniSettingsStore : public SettingsStore {
public:
    // The user's store: $XDG_CONFIG_HOME/Tolvane/Tolvane.ini, in a folder of
    // its own, which is kept 0700 too.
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
    IniSettingsStore(const QString& iniPath, bool ownFolder);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
