#pragma once
// The four settings the file locations screen edits, apart from the rest of
// the main window's settings so that start-up can edit them before the main
// window exists.
#include <QString>

struct MainSettings;
namespace platform {
class SettingsStore;
}

struct FileLocations {
    QString DBFolder;
    QString DrakeFTDir;
    QString DrakePFDir;
    bool NoDrake = false;

    bool operator==(const FileLocations&) const = default;
};

FileLocations LocationsOf(const MainSettings& settings);
void ApplyLocations(MainSettings& settings, const FileLocations& locations);

FileLocations ReadFileLocations(const platform::SettingsStore& store, const QString& defaultDatabaseFolder);
// Written at once, so that the database folder is found again before the
// main window writes its settings at exit.
void WriteFileLocations(platform::SettingsStore& store, const FileLocations& locations);

// The Drake folder patterns for a drive ("c:" gives "C:\DRAKE#\FT").
QString DrakeProgramFolder(const QString& drive);
QString DrakeDataFolder(const QString& drive);
