/*
 * Tests the INI settings store. Values written by one instance are read back by a new instance on
 * the same path, and a missing key gives the caller's fallback. Removing an absent key or section
 * does no harm. In files written by hand, unquoted commas and single backslashes change the value
 * that is read. The last test checks that the file ends up readable only by its owner, and so does
 * its folder where the store made it or it is the default one. This holds even under umask 022 and
 * with an old file that everyone could read.
 */
#include "platform/linux/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

TEST(IniSettingsStore, KeepsTextValuesAcrossInstances) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Tolvane/Tolvane.ini";
    // The form feed and the comma check that a value holding a control character and a list
    // separator comes back exactly as written.
    const QString awkward = QString("1 Main St\fAnytown, ST 12345");
    {
        platform::IniSettingsStore store(path);
        store.WriteSetting("Default", "RetAddr", awkward);
        // The leading and trailing commas must survive, so the value is read back as one string
        // and not as a list.
        store.WriteSetting("Default", "EnvFilterList", ",HP LaserJet,Brother,");
        store.WriteSetting("Font1", "Name", "Arial");
        store.WriteSetting("Fav3", "Name", "Client");
        store.WriteSetting("Fav3", "RetAddr", "x");
    }
    ASSERT_TRUE(QFile::exists(path));
    platform::IniSettingsStore store(path);
    EXPECT_EQ(store.ReadSetting("Default", "RetAddr"), awkward);
    EXPECT_EQ(store.ReadSetting("Default", "EnvFilterList"), ",HP LaserJet,Brother,");
    EXPECT_EQ(store.ReadSetting("Default", "Missing", "fallback"), "fallback");
    EXPECT_TRUE(store.HasSetting("Font1", "Name"));

    store.RemoveSetting("Font1", "Name");
    store.RemoveSetting("Font1", "NeverThere"); // not an error
    EXPECT_FALSE(store.HasSetting("Font1", "Name"));
    store.RemoveSection("Fav3");
    // Fav9 never existed, and removing it must not fail.
    store.RemoveSection("Fav9");
    EXPECT_FALSE(store.HasSetting("Fav3", "Name"));
    EXPECT_FALSE(store.HasSetting("Fav3", "RetAddr"));
    // Removing other keys and sections leaves Default as it was.
    EXPECT_EQ(store.ReadSetting("Default", "RetAddr"), awkward);
}

TEST(IniSettingsStore, ReadsHandEditedListValuesAsText) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Tolvane.ini";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Default]\nEnvFilterList=,A,B,\n");
    f.close();
    platform::IniSettingsStore store(path);
    // A comma list written by hand without quotes still reads back as its plain text.
    EXPECT_EQ(store.ReadSetting("Default", "EnvFilterList"), ",A,B,");
}

// The forms the README gives for values written into the file by hand, and
// what the plain forms turn into.
TEST(IniSettingsStore, HandWrittenValuesNeedTheReadmesForm) {
    const struct {
        const char* line;
        QString value;
    } cases[] = {
        {"DBFolder=S:\\\\TOLVANE", "S:\\TOLVANE"},
        {"DBFolder=S:\\TOLVANE", "S:OLVANE"}, // a single backslash starts an escape
        {"RetAddr=\"Austin, TX\"", "Austin, TX"},
        {"RetAddr=Austin, TX", "Austin,TX"}, // a list whose blank is lost
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Tolvane.ini";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Default]\n") + c.line + "\n");
        f.close();
        platform::IniSettingsStore store(path);
        // The key is the part before '=', for example "DBFolder".
        const QString key = QString(c.line).section('=', 0, 0);
        // A single backslash before T is taken as an escape, so "S:\\TOLVANE" reads back as
        // "S:OLVANE". An unquoted comma splits the value into a list, and that list rejoins
        // without its blank.
        EXPECT_EQ(store.ReadSetting("Default", key), c.value) << c.line;
    }
}

namespace {

QFile::Permissions OwnerOnly(bool folder) {
    return QFile::ReadOwner | QFile::WriteOwner | (folder ? QFile::ExeOwner : QFile::Permissions());
}

// Permission bits without Qt's user/owner duplicates.
QFile::Permissions Mode(const QString& path) {
    // For the current user's files Qt sets the user bits along with the owner bits, so masking out
    // the user bits leaves one set to compare.
    return QFileInfo(path).permissions() &
           ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

TEST(IniSettingsStore, OnlyItsUserCanReadIt) {
    // Under the usual umask a new file would be readable by everyone.
    const mode_t umaskBefore = ::umask(022);
    QTemporaryDir dir;
    const struct {
        const char* what;
        bool existed; // a file and folder from an earlier version, readable by all
        bool defaultPath;
    } cases[] = {
        {"new file and folder", false, false},
        {"earlier file", true, false},
        {"the user's own store", true, true},
    };
    for (const auto& c : cases) {
        // Each case gets its own config folder, named by its index: 0, 1 or 2.
        const QString config = dir.filePath(QString::number(&c - cases));
        const QString folder = config + "/Tolvane", path = folder + "/Tolvane.ini";
        if (c.existed) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("[USPS]\nWebToolsUserID=OLD\n");
            old.close();
            // Under umask 022 the old file starts at 0644, readable by group and others.
            ASSERT_EQ(Mode(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // With XDG_CONFIG_HOME pointing at the case's folder, the default constructor picks
        // config/Tolvane/Tolvane.ini, and the path check below confirms it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        {
            auto store = c.defaultPath ? std::make_unique<platform::IniSettingsStore>()
                                       : std::make_unique<platform::IniSettingsStore>(path);
            EXPECT_EQ(store->path(), path) << c.what;
            store->WriteSetting("USPS", "WebToolsUserID", "123TOLVA4567");
        }
        // The earlier value is put back before the file is reopened, or the variable is unset
        // again if it was not set before.
        if (configHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        EXPECT_EQ(platform::IniSettingsStore(path).ReadSetting("USPS", "WebToolsUserID"), "123TOLVA4567");
        EXPECT_EQ(Mode(path), OwnerOnly(false)) << c.what;
        // Folder bits are checked only for a new folder or the default path; an existing folder
        // passed by explicit path is not checked.
        if (!c.existed || c.defaultPath) {
            EXPECT_EQ(Mode(folder), OwnerOnly(true)) << c.what;
        }
    }
    ::umask(umaskBefore);
}
