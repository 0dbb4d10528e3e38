/*
 * Copies the four file location settings between MainSettings and a FileLocations value, and reads
 * and writes them in the settings store's "Default" section.
 */
#include "app/FileLocations.h"

#include "app/MainSettings.h"
#include "app/SettingsValues.h"
#include "platform/SettingsStore.h"

FileLocations LocationsOf(const MainSettings& s) {
    return {s.DBFolder, s.DrakeFTDir, s.DrakePFDir, s.NoDrake};
}

void ApplyLocations(MainSettings& s, const FileLocations& l) {
    s.DBFolder = l.DBFolder;
    s.DrakeFTDir = l.DrakeFTDir;
    s.DrakePFDir = l.DrakePFDir;
    s.NoDrake = l.NoDrake;
}

FileLocations ReadFileLocations(const platform::SettingsStore& store, const QString& defaultDatabaseFolder) {
    // Reading goes through the full main-settings load, so the four values get the same defaults
    // the main window sees.
    const MainSettings s = settings::LoadMainSettings(store, {defaultDatabaseFolder, 0});
    return LocationsOf(s);
}

void WriteFileLocations(platform::SettingsStore& store, const FileLocations& l) {
    // An empty database folder is not written, so the stored folder stays rather than being
    // blanked.
    if (!l.DBFolder.isEmpty()) store.WriteSetting("Default", "DBFolder", l.DBFolder);
    store.WriteSetting("Default", "DrakeFTDir", l.DrakeFTDir);
    store.WriteSetting("Default", "DrakePFDir", l.DrakePFDir);
    store.WriteSetting("Default", "NoDrake", settings::BoolToText(l.NoDrake));
}

// Only the first two characters are used, so "d:\x" gives "D:\DRAKE#\FT".
QString DrakeProgramFolder(const QString& drive) { return drive.left(2).toUpper() + "\\DRAKE#\\FT"; }
QString DrakeDataFolder(const QString& drive) { return drive.left(2).toUpper() + "\\DRAKE#\\PF"; }
