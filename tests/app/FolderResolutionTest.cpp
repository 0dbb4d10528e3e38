/*
 * Runs ResolveDatabaseFolder through each way the DBFolder setting can be missing, blank,
 * unreachable or unwritable. Each test checks the folder that DataFiles ends up with, the messages
 * shown, the screens opened, and whether the run resolves or shuts down. TestServices supplies the
 * settings, scripted message answers, a drive map, help and lifecycle fakes, and a test directory
 * from dir(). ScriptedFolderScreens stands in for the file-locations and folder-error screens.
 * Most tests write DBFolder and queue message answers in the order the questions come before the
 * single resolve call; FolderAccessCheck, FolderAccessProblem and DataFilePath are also called
 * directly on sample paths.
 */
#include "app/HelpTopics.h"
#include "app/basMain.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::MsgAnswer;

namespace {

// Stands in for the resolver's screens without opening any window: it counts and records every
// call and answers from preset fields, so a test scripts the user's choices ahead of time.
class ScriptedFolderScreens : public FolderScreens {
public:
    // Runs after each file-locations screen is counted; a test uses it to change the settings as a
    // user would there, so the resolver sees the new value when it reads DBFolder again.
    std::function<void()> onFileLocations;
    // The folder every error screen returns as the user's choice; in UnknownDriveShowsErrorScreen
    // an empty answer leads to ShutDown and a path leads to Resolved.
    QString errorScreenAnswer;
    // Folder and problem text of each error screen, appended in call order, so a test can check
    // both how often the screen appeared and the reason it gave.
    QStringList errorScreenShownFor;
    QStringList errorScreenProblems;
    int fileLocationsOpened = 0;
    // Set only through FolderResolved; CancelShutsDown checks that it stays false when resolution
    // ends in shutdown.
    bool resolved = false;

    void OpenFileLocations() override {
        ++fileLocationsOpened;
        if (onFileLocations) onFileLocations();
    }
    QString OpenFolderError(const QString& folder, const QString& problem) override {
        errorScreenShownFor << folder;
        errorScreenProblems << problem;
        return errorScreenAnswer;
    }
    void FolderResolved() override { resolved = true; }
};

// Title and text of the question the resolver asks when DBFolder is blank. They must match the
// shown message character for character, including its \r\n breaks, because the tests compare them
// with EXPECT_EQ.
const QString kQuestionTitle = "No Database Folder Specified";

QString QuestionText(const QString& programFolder) {
    return "Since no database folder has been specified, Tolvane defaults\r\n"
           "to using it's own program folder to store the database files.\r\n\r\n"
           "Do you want to use \"" +
           programFolder + "\" for the database files?";
}

} // namespace

// With no DBFolder key at all, the program folder is taken silently. The data file names are
// joined under it with '/'.
TEST(FolderResolution, MissingKeyUsesProgramFolderWithoutAQuestion) {
    TestServices t;
    ScriptedFolderScreens screens;
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_TRUE(t.messages.shown().empty());
    EXPECT_EQ(t.files.folder(), t.programFolder());
    EXPECT_EQ(t.files.addressFile(), t.programFolder() + "/Envelope.dat");
    EXPECT_EQ(t.files.definitionsFile(), t.programFolder() + "/Envelope.def");
    EXPECT_TRUE(screens.resolved);
}

// A value made only of spaces counts as blank, so the question is asked; the queued Yes takes the
// program folder.
TEST(FolderResolution, BlankFolderAsksAndYesUsesProgramFolder) {
    TestServices t;
    t.settings->WriteSetting("Default", "DBFolder", "   ");
    t.messages.Answer(MsgAnswer::Yes);
    ScriptedFolderScreens screens;
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const auto& q = t.messages.shown()[0];
    EXPECT_EQ(q.title, kQuestionTitle);
    EXPECT_EQ(q.text, QuestionText(t.programFolder()));
    EXPECT_EQ(q.buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(q.icon, platform::MsgIcon::Question);
    EXPECT_EQ(t.files.folder(), t.programFolder());
}

// Trace: the first No opens file locations, the key stays empty, and the question comes again. The
// second No opens it again, and the callback writes chosen on that round, so the loop ends with
// chosen after two questions and two screens.
TEST(FolderResolution, NoOpensFileLocationsAndAsksAgainWhileStillEmpty) {
    TestServices t;
    t.settings->WriteSetting("Default", "DBFolder", "");
    const QString chosen = t.dir() + "/shared";
    ScriptedFolderScreens screens;
    int round = 0;
    screens.onFileLocations = [&] {
        if (++round == 2) t.settings->WriteSetting("Default", "DBFolder", chosen);
    };
    t.messages.Answer(MsgAnswer::No);
    t.messages.Answer(MsgAnswer::No);
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_EQ(t.messages.shown().size(), 2u);
    EXPECT_EQ(screens.fileLocationsOpened, 2);
    EXPECT_GE(t.help.closeAllCalls, 2) << "help windows close before each modal screen";
    EXPECT_EQ(t.files.folder(), chosen);
}

TEST(FolderResolution, CancelShutsDown) {
    TestServices t;
    t.settings->WriteSetting("Default", "DBFolder", "");
    t.messages.Answer(MsgAnswer::Cancel);
    ScriptedFolderScreens screens;
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::ShutDown);
    EXPECT_TRUE(t.lifecycle.Ended());
    EXPECT_TRUE(t.help.shutDown);
    EXPECT_FALSE(screens.resolved);
}

// A folder three levels below the test directory that does not exist yet is created with its
// parents. No error screen or message appears, so a missing folder counts as a normal case.
TEST(FolderResolution, MissingSubFolderIsCreated) {
    TestServices t;
    const QString folder = t.dir() + "/office/tolvane/data";
    t.settings->WriteSetting("Default", "DBFolder", folder);
    ScriptedFolderScreens screens;
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(screens.errorScreenShownFor.isEmpty());
    EXPECT_TRUE(t.messages.shown().empty());
}

// The drive S maps to netdrive, which holds an existing Office level. The stored names keep the
// written drive path with '\\' joins, while LocalAddressFile maps it through the drive map: OFFICE
// matches the existing Office regardless of case, and the new TOLVANE level keeps its written case
// and is created by the resolver.
TEST(FolderResolution, DriveFoldersGoThroughTheDriveMap) {
    TestServices t;
    QDir(t.dir()).mkpath("netdrive/Office");
    t.drives->SetDrive('S', t.dir() + "/netdrive");
    t.settings->WriteSetting("Default", "DBFolder", "S:\\OFFICE\\TOLVANE");
    ScriptedFolderScreens screens;
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_EQ(t.files.addressFile(), "S:\\OFFICE\\TOLVANE\\Envelope.dat");
    EXPECT_EQ(t.files.LocalAddressFile(), t.dir() + "/netdrive/Office/TOLVANE/Envelope.dat");
    EXPECT_TRUE(QFileInfo(t.dir() + "/netdrive/Office/TOLVANE").isDir());
}

// The same unknown drive is resolved twice, once for each error-screen answer, so both outcomes of
// the screen are covered from an identical start.
TEST(FolderResolution, UnknownDriveShowsErrorScreen) {
    const struct {
        QString answer;
        FolderResolution expected;
    } cases[] = {{"", FolderResolution::ShutDown}, {"/chosen/elsewhere", FolderResolution::Resolved}};
    for (const auto& c : cases) {
        TestServices t;
        t.settings->WriteSetting("Default", "DBFolder", "Q:");
        ScriptedFolderScreens screens;
        screens.errorScreenAnswer = c.answer;
        EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), c.expected);
        // For a bare drive the screen shows the setting as written, with the no-drive reason,
        // before any answer decides the outcome.
        EXPECT_EQ(screens.errorScreenShownFor, QStringList{"Q:"});
        EXPECT_EQ(screens.errorScreenProblems, QStringList{"There is no drive Q: on this workstation."});
        EXPECT_EQ(t.lifecycle.Ended(), c.expected == FolderResolution::ShutDown);
        // The folder chosen on the error screen is taken as it is, unchecked.
        if (c.expected == FolderResolution::Resolved) {
            EXPECT_EQ(t.files.folder(), c.answer);
        }
    }
}

// A bare drive passes or fails only on the drive list. The letter is matched regardless of case,
// and a trailing backslash makes no difference.
TEST(FolderResolution, BareDriveChecksTheDriveList) {
    TestServices t;
    t.drives->SetDrive('S', t.dir());
    for (const QString folder : {"S:", "s:\\"})
        EXPECT_TRUE(FolderAccessCheck(folder, *t.drives)) << folder.toStdString();
    for (const QString folder : {"Q:", "Q:\\"})
        EXPECT_FALSE(FolderAccessCheck(folder, *t.drives)) << folder.toStdString();
}

// A file standing where a folder level should be fails even for root.
TEST(FolderResolution, UnusableFolderFailsTheCheckWithTheSystemsReason) {
    // Each path is checked twice: FolderAccessProblem gives the system's reason or an empty
    // string, and FolderAccessCheck must agree with that emptiness. S:\BLOCKER\DATA maps through S
    // to the test directory, where blocker is a file, so it fails like the direct path. S:\OFFICE
    // and new/level do not exist yet and still pass. A drive with a folder part but no mapping
    // gets a different text than a bare unknown drive, and a lowercase q: is reported as Q:.
    TestServices t;
    QFile blocker(t.dir() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.drives->SetDrive('S', t.dir());
    const struct {
        QString folder, problem;
    } cases[] = {
        {t.dir() + "/blocker/data", "Not a directory"},
        {t.dir() + "/blocker", "Not a directory"},
        {"Q:\\TOLVANE", "Drive Q: is not mapped to a folder on this workstation."},
        {"q:", "There is no drive Q: on this workstation."},
        {"S:\\BLOCKER\\DATA", "Not a directory"},
        {"S:\\OFFICE", ""},
        {t.dir() + "/new/level", ""},
    };
    // Both calls get the same drive map, so the two functions judge each folder by the same
    // mapping.
    for (const auto& c : cases) {
        EXPECT_EQ(FolderAccessProblem(c.folder, *t.drives), c.problem) << c.folder.toStdString();
        EXPECT_EQ(FolderAccessCheck(c.folder, *t.drives), c.problem.isEmpty()) << c.folder.toStdString();
    }
}

// A stored folder that cannot be made goes to the error screen with the system's reason, not to
// the question, and the folder answered there is taken.
TEST(FolderResolution, UnwritableFolderGoesToTheErrorScreenWithItsReason) {
    TestServices t;
    t.MakeProgramFolderUnwritable(); // a folder under a file: refused even to root
    t.settings->WriteSetting("Default", "DBFolder", t.services.ProgramFolder() + "/data");
    ScriptedFolderScreens screens;
    screens.errorScreenAnswer = t.dir() + "/chosen";
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_EQ(screens.errorScreenProblems, QStringList{"Not a directory"});
    EXPECT_EQ(t.files.folder(), t.dir() + "/chosen");
}

namespace {

// Notice shown once when the data goes to the user's own folder because the program folder is not
// writable; NoticeText must match the shown message exactly.
const QString kNoticeTitle = "Where Tolvane Keeps Its Data";

QString NoticeText(const QString& folder) {
    return "Tolvane keeps its address database, envelope definitions and printer preferences in your own "
           "data folder:\r\n\r\n" +
           folder +
           "\r\n\r\nOnly you use the files there. To share one address database with the other "
           "workstations of your office, choose a network folder in Options, Setup File Locations.";
}

} // namespace

// An installed program's folder belongs to root: the data goes to the
// user's own folder, and the first start says where and how to share it.
TEST(FolderResolution, UnwritableProgramFolderStartsInTheUsersOwnFolderOnce) {
    // Nothing is written to DBFolder and only an Ok is queued, so the first resolve must choose
    // the user's data folder, create it, and show the notice with its help topic without any error
    // screen.
    TestServices t;
    t.MakeProgramFolderUnwritable();
    ScriptedFolderScreens screens;
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_EQ(t.files.folder(), t.userDataFolder());
    EXPECT_TRUE(QFileInfo(t.userDataFolder()).isDir()) << "made on first use";
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const platform::Message& notice = t.messages.shown()[0];
    EXPECT_EQ(notice.title, kNoticeTitle);
    EXPECT_EQ(notice.text, NoticeText(t.userDataFolder()));
    EXPECT_EQ(notice.icon, platform::MsgIcon::Information);
    EXPECT_EQ(notice.buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(notice.helpTopic, help::kFileLocations);
    EXPECT_TRUE(screens.errorScreenShownFor.isEmpty());

    // Rereading the settings from storage proves the chosen folder was stored during the first
    // resolve.
    t.RestartSettings();
    EXPECT_EQ(t.settings->ReadSetting("Default", "DBFolder"), t.userDataFolder()) << "remembered at once";
    t.messages.clear();
    // A fresh DataFiles on the same drive map, so the second resolve starts without the first
    // one's folder and must find it in the settings.
    DataFiles again(t.drives.get());
    EXPECT_EQ(ResolveDatabaseFolder(t.services, again, screens), FolderResolution::Resolved);
    EXPECT_EQ(again.folder(), t.userDataFolder());
    EXPECT_TRUE(t.messages.shown().empty()) << "told on the first start only";
}

// Older versions wrote the program folder back as the database folder; where
// nobody could ever write there it holds no data and is not a choice.
TEST(FolderResolution, StoredUnwritableProgramFolderWithoutDataIsTheOldDefault) {
    // The stored value equals the unwritable program folder, yet it is treated like a missing key:
    // the user's folder is taken and the notice is shown.
    TestServices t;
    t.MakeProgramFolderUnwritable();
    t.settings->WriteSetting("Default", "DBFolder", t.services.ProgramFolder());
    ScriptedFolderScreens screens;
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    EXPECT_EQ(t.files.folder(), t.userDataFolder());
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, kNoticeTitle);
}

// For a blank key the question's text offers the user's own data folder instead of the unwritable
// program folder; Yes takes that folder and creates it.
TEST(FolderResolution, BlankFolderWithUnwritableProgramFolderOffersTheUsersOwnFolder) {
    TestServices t;
    t.MakeProgramFolderUnwritable();
    t.settings->WriteSetting("Default", "DBFolder", "");
    t.messages.Answer(MsgAnswer::Yes);
    ScriptedFolderScreens screens;
    EXPECT_EQ(ResolveDatabaseFolder(t.services, t.files, screens), FolderResolution::Resolved);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].text,
              "Since no database folder has been specified, Tolvane defaults\r\n"
              "to using your own Tolvane data folder to store the database files.\r\n\r\n"
              "Do you want to use \"" +
                  t.userDataFolder() + "\" for the database files?");
    EXPECT_EQ(t.files.folder(), t.userDataFolder());
    EXPECT_TRUE(QFileInfo(t.userDataFolder()).isDir());
}

// DataFilePath trims surrounding spaces, adds no second separator after a trailing one, and joins
// drive-style folders, including a bare Q:, with '\\' and others with '/'.
TEST(FolderResolution, DataFilePathSeparators) {
    EXPECT_EQ(DataFilePath(" C:\\DATA ", "Envelope.dat"), "C:\\DATA\\Envelope.dat");
    EXPECT_EQ(DataFilePath("C:\\DATA\\", "Envelope.dat"), "C:\\DATA\\Envelope.dat");
    EXPECT_EQ(DataFilePath("Q:", "Envelope.cat"), "Q:\\Envelope.cat");
    EXPECT_EQ(DataFilePath("/srv/tolvane", "Envelope.def"), "/srv/tolvane/Envelope.def");
    EXPECT_EQ(DataFilePath("/srv/tolvane/", "Envelope.def"), "/srv/tolvane/Envelope.def");
}
