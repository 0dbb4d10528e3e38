#pragma once
// The database folder and the paths of the shared data files in it. The
// program's start makes one and hands it to every part that opens a data file;
// it changes only when the folder is resolved again.
#include <QString>

namespace platform {
class DriveMap;
}

// The shared address file of a database folder.
inline constexpr const char* kAddressFileName = "Envelope.dat";

// The Intelligent Mail barcode's serial-number counter in the folder.
inline constexpr const char* kSerialCounterName = "ImbSerial.cnt";

class DataFiles {
public:
    explicit DataFiles(const platform::DriveMap* drives = nullptr) : m_drives(drives) {}

    void SetFolder(const QString& folder);

    // As the folder names them (a drive path keeps its backslashes).
    const QString& folder() const { return m_folder; }
    const QString& addressFile() const { return m_addressFile; }         // Envelope.dat
    const QString& categoryFile() const { return m_categoryFile; }       // Envelope.cat
    const QString& definitionsFile() const { return m_definitionsFile; } // Envelope.def

    // The path on this machine (drive paths through the drive map).
    QString LocalPath(const QString& path) const;
    QString LocalAddressFile() const { return LocalPath(m_addressFile); }
    QString LocalCategoryFile() const { return LocalPath(m_categoryFile); }
    QString LocalDefinitionsFile() const { return LocalPath(m_definitionsFile); }

private:
    const platform::DriveMap* m_drives;
    QString m_folder;
    QString m_addressFile;
    QString m_categoryFile;
    QString m_definitionsFile;
};

// folder + separator + name, as text; the separator is a backslash for a
// drive path and a slash otherwise, and is left out when already there.
QString DataFilePath(const QString& folder, const QString& name);

// The address file of the folder that holds `path` (a local path). Every
// account sharing the folder uses it already, so a new data file there takes
// its permission bits (platform's shareLike).
QString AddressFileBeside(const QString& path);
