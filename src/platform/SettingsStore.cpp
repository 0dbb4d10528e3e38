/*
 * Keeps settings in a two-level map, section then key. Reads fall back to the caller's default,
 * writes create the section when needed, and removing an absent entry does nothing.
 */
#include "platform/SettingsStore.h"

namespace platform {

QString MemorySettingsStore::ReadSetting(const QString& section, const QString& key,
                                         const QString& defaultValue) const {
    const auto s = m_values.find(section);
    if (s == m_values.end()) return defaultValue;
    const auto k = s->second.find(key);
    // A stored empty text is returned as it is, not replaced by the default.
    return k == s->second.end() ? defaultValue : k->second;
}

bool MemorySettingsStore::HasSetting(const QString& section, const QString& key) const {
    const auto s = m_values.find(section);
    return s != m_values.end() && s->second.count(key) != 0;
}

void MemorySettingsStore::WriteSetting(const QString& section, const QString& key, const QString& value) {
    // operator[] creates the section on its first write.
    m_values[section][key] = value;
}

void MemorySettingsStore::RemoveSetting(const QString& section, const QString& key) {
    const auto s = m_values.find(section);
    // An emptied section stays in the map until RemoveSection drops it.
    if (s != m_values.end()) s->second.erase(key);
}

void MemorySettingsStore::RemoveSection(const QString& section) { m_values.erase(section); }

} // namespace platform
