#include "platform/linux/IniSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(IniSettingsStore, KeepsTextValuesAcrossInstances) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Tolvane/Tolvane.ini";
    const QString awkward = QString("1 Main St\fAnytown, ST 12345");
    {
        platform::IniSettingsStore store(path);
        store.WriteSetting("Default", "RetAddr", awkward);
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
    store.RemoveSection("Fav9");
    EXPECT_FALSE(store.HasSetting("Fav3", "Name"));
    EXPECT_FALSE(store.HasSetting("Fav3", "RetAddr"));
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
        const QString key = QString(c.line).section('=', 0, 0);
        EXPECT_EQ(store.ReadSetting("Default", key), c.value) << c.line;
    }
}
