/*
 * Tests how DriveMap turns drive-letter paths into local paths. A letter is mapped to a folder,
 * and the backslash paths beneath it are matched against the real folders without regard to case.
 * IsDrivePath accepts only a letter and a colon, followed by nothing or by a backslash.
 */
#include "platform/DriveMap.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DriveMap, ResolvesDrivePathsWithoutRegardToCase) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("Drake24/PF");
    platform::MemorySettingsStore store;
    platform::DriveMap drives(store);
    // The letter is given in lower case, yet the map lists it as "C:\\" and answers for 'C'.
    drives.SetDrive('c', root.path());

    EXPECT_EQ(drives.LogicalDrives(), QStringList{"C:\\"});
    EXPECT_TRUE(drives.HasDrive('C'));
    EXPECT_FALSE(drives.HasDrive('Q'));

    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"C:\\DRAKE24\\PF", root.path() + "/Drake24/PF"},
        {"c:\\drake24\\pf\\", root.path() + "/Drake24/PF/"},
        {"C:\\DRAKE24\\NEW", root.path() + "/Drake24/NEW"}, // missing parts keep their spelling
        {"C:", root.path()},
        {"Q:\\DATA", ""},                 // drive not in the map
        {"/srv/tolvane", "/srv/tolvane"}, // not a drive path
    };
    // Existing parts take their spelling on disk, so "c:\\drake24\\pf\\" gives ".../Drake24/PF/"
    // and keeps its trailing slash. An unmapped drive gives an empty path, and a path with no
    // drive passes through unchanged.
    for (const auto& c : cases) EXPECT_EQ(drives.ToLocalPath(c.in), c.out) << c.in.toStdString();
}

TEST(DriveMap, RecognisesDrivePaths) {
    EXPECT_TRUE(platform::DriveMap::IsDrivePath("C:"));
    EXPECT_TRUE(platform::DriveMap::IsDrivePath("q:\\"));
    EXPECT_TRUE(platform::DriveMap::IsDrivePath("C:\\DRAKE"));
    EXPECT_FALSE(platform::DriveMap::IsDrivePath("C:DRAKE"));
    EXPECT_FALSE(platform::DriveMap::IsDrivePath("/home/c:"));
    EXPECT_FALSE(platform::DriveMap::IsDrivePath("1:\\"));
}
