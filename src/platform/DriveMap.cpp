/*
 * Keeps one key per drive letter in the settings store and maps drive paths onto the folders
 * stored there. Each lookup reads the store again through DriveFolder, which upper-cases the
 * letter and trims the value. A value of only spaces therefore counts as no drive.
 */
#include "platform/DriveMap.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

QStringList DriveMap::LogicalDrives() const {
    QStringList drives;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (HasDrive(QChar(c))) drives << QString("%1:\\").arg(QChar(c));
    return drives;
}

bool DriveMap::HasDrive(QChar letter) const { return !DriveFolder(letter).isEmpty(); }

QString DriveMap::DriveFolder(QChar letter) const {
    return m_store.ReadSetting(kSection, QString(letter.toUpper())).trimmed();
}

void DriveMap::SetDrive(QChar letter, const QString& folder) {
    m_store.WriteSetting(kSection, QString(letter.toUpper()), folder);
}

bool DriveMap::IsDrivePath(const QString& path) {
    if (path.size() < 2 || path[1] != ':' || !path[0].isLetter()) return false;
    return path.size() == 2 || path[2] == '\\' || path[2] == '/';
}

QString DriveMap::ToLocalPath(const QString& path) const {
    if (!IsDrivePath(path)) return path;
    QString local = DriveFolder(path[0]);
    if (local.isEmpty()) return {};
    // Either separator splits, and empty parts are skipped, so "C:\a\\b" and "C:/a/b" give the
    // same parts.
    const QStringList parts = path.mid(2).split(QRegularExpression("[\\\\/]"), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString name = part;
        // "." and ".." are joined as they are, not resolved.
        if (part != "." && part != "..") {
            QDir dir(local);
            // A name is searched for only when it is missing as written, and the first entry equal
            // to it apart from case is taken. With C mapped to /data/c, "C:\drake24\pf" gives
            // /data/c/DRAKE24/pf when DRAKE24 exists and no pf matches.
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& entry : entries)
                    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                        name = entry;
                        break;
                    }
            }
        }
        local = QDir(local).filePath(name);
    }
    if (path.endsWith('\\') || path.endsWith('/')) {
        if (!local.endsWith('/')) local += '/';
    }
    return local;
}

} // namespace platform
