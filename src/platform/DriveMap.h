#pragma once
// Windows-style paths ("C:\DRAKE24\PF") name folders through a drive map kept
// in the settings store: section "Drives", one key per letter, the value a
// local folder. The machine's logical drives are the map's letters.
#include <QString>
#include <QStringList>

namespace platform {

class SettingsStore;

class DriveMap {
public:
    explicit DriveMap(SettingsStore& store) : m_store(store) {}

    static constexpr const char* kSection = "Drives";

    // Letters A-Z that have a folder, in the form "C:\".
    QStringList LogicalDrives() const;
    bool HasDrive(QChar letter) const;
    QString DriveFolder(QChar letter) const;
    void SetDrive(QChar letter, const QString& folder);

    // True for "X:" followed by nothing, "\" or "\rest".
    static bool IsDrivePath(const QString& path);

    // The local path for a drive path: each folder name after the drive is
    // matched without regard to case against what exists, and kept as
    // written where nothing matches. Other paths come back unchanged.
    // An unmapped drive gives an empty text.
    QString ToLocalPath(const QString& path) const;

private:
    SettingsStore& m_store;
};

} // namespace platform
