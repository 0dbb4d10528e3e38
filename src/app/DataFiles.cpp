/*
 * Holds the database folder and the three data-file paths built from it, and maps them to this
 * machine through an optional drive map; until SetFolder runs, the paths are empty.
 */
#include "app/DataFiles.h"

#include "platform/DriveMap.h"

void DataFiles::SetFolder(const QString& folder) {
    m_folder = folder;
    m_addressFile = DataFilePath(folder, kAddressFileName);
    m_categoryFile = DataFilePath(folder, "Envelope.cat");
    m_definitionsFile = DataFilePath(folder, "Envelope.def");
}

QString DataFiles::LocalPath(const QString& path) const {
    return m_drives ? m_drives->ToLocalPath(path) : path;
}

QString DataFilePath(const QString& folder, const QString& name) {
    const QString f = folder.trimmed();
    if (f.endsWith('\\') || f.endsWith('/')) return f + name;
    const bool windowsStyle = platform::DriveMap::IsDrivePath(f) || f.contains('\\');
    return f + (windowsStyle ? QChar('\\') : QChar('/')) + name;
}

QString AddressFileBeside(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path with no slash is taken as being in the current folder: "x.pref" gives
    // "./Envelope.dat".
    return (slash < 0 ? QStringLiteral(".") : path.left(slash)) + u'/' + QLatin1String(kAddressFileName);
}
