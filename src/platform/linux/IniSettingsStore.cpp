#include "platform/linux/IniSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString KeyPath(const QString& section, const QString& key) { return section + '/' + key; }

// The file holds credentials (the USPS Web Tools user ID), so only its user
// may read it: the file 0600 and a folder made for it 0700. Saves replace the
// file by a new one with the old one's mode, so a file that exists before
// the first save keeps 0600 for good.
void MakePrivate(const QString& iniPath, bool ownFolder) {
    const QString folder = QFileInfo(iniPath).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(folderName.constData(), 0700);
    } else if (ownFolder) {
        ::chmod(folderName.constData(), 0700);
    }
    const QByteArray name = QFile::encodeName(iniPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    ::close(fd);
}

} // namespace

IniSettingsStore::IniSettingsStore() : IniSettingsStore(DefaultPath(), true) {}

IniSettingsStore::IniSettingsStore(const QString& iniPath) : IniSettingsStore(iniPath, false) {}

IniSettingsStore::IniSettingsStore(const QString& iniPath, bool ownFolder) {
    MakePrivate(iniPath, ownFolder);
    m_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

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
