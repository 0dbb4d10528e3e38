#include "platform/linux/IniSettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace platform {
namespace {

QString KeyPath(const QString& section, const QString& key) { return section + '/' + key; }

} // namespace

IniSettingsStore::IniSettingsStore() : IniSettingsStore(DefaultPath()) {}

IniSettingsStore::IniSettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

IniSettingsStore::~IniSettingsStore() { m_settings->sync(); }

QString IniSettingsStore::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tolvane/Tolvane.ini";
}

QString IniSettingsStore::path() const { return m_settings->fileName(); }

QString IniSettingsStore::ReadSetting(const QString& section, const QString& key,
                                      const QString& defaultValue) const {
    const QVariant value = m_settings->value(KeyPath(section, key));
    if (!value.isValid()) return defaultValue;
    // A hand-edited value with an unquoted comma comes back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
    return value.toString();
}

bool IniSettingsStore::HasSetting(const QString& section, const QString& key) const {
    return m_settings->contains(KeyPath(section, key));
}

void IniSettingsStore::WriteSetting(const QString& section, const QString& key, const QString& value) {
    m_settings->setValue(KeyPath(section, key), value);
}

void IniSettingsStore::RemoveSetting(const QString& section, const QString& key) {
    m_settings->remove(KeyPath(section, key));
}

void IniSettingsStore::RemoveSection(const QString& section) { m_settings->remove(section); }

} // namespace platform
