/*
 * Drives the startup sequence and its screens through TestServices, whose recording fakes stand in
 * for settings, message boxes, the shell, help, the folder browser and the program's lifecycle.
 * Each modal screen runs its own nested loop and holds the test until it closes, so it is answered
 * by a ModalScreen callback or a polling timer. The tests cover the folder-error screen's choices,
 * startup ending or going on, the version switch opening About, the About text, and the main
 * window's File Locations entry changing the data folder and reloading restored definitions.
 */
#include "Program.h"
#include "app/DataFiles.h"
#include "app/screens/Startup.h"
#include "app/screens/frmFolderError.h"
#include "envelope/screens/frmAbout.h"
#include "envelope/screens/frmMain.h"
#include "support/ModalScreen.h"
#include "support/TestDefinitions.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(frmFolderError, ShowsTheFolderAndStartsOnExit) {
    TestServices t;
    // Only construction happens here, without show(), and the checks below rely on that alone.
    frmFolderError screen("Q:", "There is no drive Q: on this workstation.", t.services);
    EXPECT_EQ(screen.windowTitle(), "Tolvane - Folder Access Error");
    EXPECT_EQ(screen.findChild<QLineEdit*>("txtSpecLoc")->text(), "Q:");
    EXPECT_TRUE(screen.findChild<QLineEdit*>("txtSpecLoc")->isReadOnly());
    EXPECT_TRUE(screen.findChild<QRadioButton*>("optAction0")->isChecked());
    EXPECT_EQ(screen.findChild<QRadioButton*>("optAction1")->text(),
              "&Use the Tolvane program folder for data file storage.");
    EXPECT_EQ(screen.findChild<QLabel*>("lblProblem")->text(),
              "Reason:  There is no drive Q: on this workstation.");
    // The single beep is counted before the screen is ever shown.
    EXPECT_EQ(t.shell.beeps, 1);
    QTest::mouseClick(screen.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
    // Help asks for exactly one topic, which is recorded in order.
    EXPECT_EQ(t.help.topics, std::vector<int>{200});
}

// Where the program folder cannot be written, the default folder the screen
// offers is the user's own data folder.
TEST(frmFolderError, OffersTheUsersOwnFolderWhenTheProgramFolderIsClosed) {
    TestServices t;
    t.MakeProgramFolderUnwritable();
    // An empty browse answer is a cancelled browse. It keeps the screen open, so the own-folder
    // option can still be picked and confirmed afterwards.
    t.folders.answers = {""};
    frmFolderError screen("/srv/gone", "Permission denied", t.services);
    screen.show();
    auto* own = screen.findChild<QRadioButton*>("optAction1");
    EXPECT_EQ(own->text(), "&Use your own Tolvane data folder for data file storage.");
    screen.findChild<QRadioButton*>("optAction2")->setChecked(true);
    QTest::mouseClick(screen.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(t.folders.asked.size(), 1u);
    // In each recorded request, the first member is the browse title and the second is the folder
    // browsing starts in.
    EXPECT_EQ(t.folders.asked[0].second, t.userDataFolder()) << "browsing starts there too";
    own->setChecked(true);
    QTest::mouseClick(screen.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(screen.ChosenFolder(), t.userDataFolder());
}

// Option 0 closes with an empty folder, and option 1 closes with the program folder. Option 2
// browses: a cancel leaves the screen open with the failed folder still chosen, and a picked
// folder closes the screen with that folder.
TEST(frmFolderError, ChoicesDecideTheFolder) {
    const struct {
        int option;
        QStringList browse;
        bool closes;
        QString folderIsProgramFolder; // "program" or the expected folder
    } cases[] = {
        {0, {}, true, ""},
        {1, {}, true, "program"},
        {2, {""}, false, "Q:"}, // cancelled browse: the screen stays open
        {2, {QString("/data/office")}, true, "/data/office"},
    };
    for (const auto& c : cases) {
        // A fresh TestServices for each case keeps browse answers and requests from one case out
        // of the next, and gives each case its own program folder. That is why the table says
        // "program" rather than a path.
        TestServices t;
        t.folders.answers = c.browse;
        frmFolderError screen("Q:", "There is no drive Q: on this workstation.", t.services);
        screen.show();
        screen.findChild<QRadioButton*>(QString("optAction%1").arg(c.option))->setChecked(true);
        QTest::mouseClick(screen.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_EQ(screen.isVisible(), !c.closes) << c.option;
        const QString expected =
            c.folderIsProgramFolder == "program" ? t.programFolder() : c.folderIsProgramFolder;
        EXPECT_EQ(screen.ChosenFolder(), expected) << c.option;
        if (c.option == 2) {
            ASSERT_EQ(t.folders.asked.size(), 1u);
            EXPECT_EQ(t.folders.asked[0].first, "Select Tolvane Data Folder");
            EXPECT_EQ(t.folders.asked[0].second, t.programFolder());
        }
    }
}

TEST(frmFolderError, EscapeActsAsOk) {
    TestServices t;
    frmFolderError screen("Q:", "There is no drive Q: on this workstation.", t.services);
    screen.show();
    screen.findChild<QRadioButton*>("optAction1")->setChecked(true);
    // Escape closes the screen just as OK does, keeping whichever option is checked.
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.ChosenFolder(), t.programFolder());
}

TEST(Startup, UnknownDriveAndExitEndsWithoutWritingSettings) {
    TestServices t;
    // An unreachable folder in the settings makes startup show the folder-error screen. Clicking
    // OK with the default first option ends the program.
    t.settings->WriteSetting("Default", "DBFolder", "Q:");
    ModalScreen folderError([](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "frmFolderError");
        QTest::mouseClick(modal->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    EXPECT_EQ(program.mainWindow, nullptr);
    EXPECT_TRUE(t.lifecycle.Ended());
    // Re-reading settings from storage shows what was saved, not what is held in memory. A missing
    // Height setting shows that no window settings were written on the way out.
    t.RestartSettings();
    EXPECT_EQ(t.settings->ReadSetting("Default", "DBFolder"), "Q:");
    EXPECT_FALSE(t.settings->HasSetting("Default", "Height"));
}

TEST(Startup, HelpUnavailableWarnsAndGoesOn) {
    TestServices t;
    t.help.available = false;
    // Answering Yes to the warning opens one web address, and startup still goes on to the main
    // window.
    t.messages.Answer(platform::MsgAnswer::Yes);
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    ASSERT_GE(t.messages.shown().size(), 1u);
    const auto& m = t.messages.shown()[0];
    EXPECT_EQ(m.title, "Tolvane Warning: HTML Help System Unavailable");
    EXPECT_TRUE(
        m.text.startsWith("Error Number: 429\r\n\r\nError Description: Help viewer missing\r\n\r\n"
                          "Your computer does not appear to have the HTML Help system properly installed."));
    EXPECT_TRUE(m.text.endsWith("Would you like to go to the Tolvane website now to download HHUPD.EXE?"));
    EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
    // The default is the second button of Yes/No.
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(m.icon, platform::MsgIcon::Error);
    ASSERT_EQ(t.shell.urls.size(), 1u);
    EXPECT_TRUE(t.shell.urls[0].endsWith("/download.htm"));
    EXPECT_EQ(t.help.helpFile, t.programFolder() + "/Tolvane.chm");
    program.mainWindow->close();
    EXPECT_TRUE(t.lifecycle.Ended()) << "closing the main window ends the program";
}

TEST(Startup, ShowVersionSwitch) {
    // The switch is matched in any case at any argument after the first.
    EXPECT_TRUE(WantsShowVersion({"tolvane", "/showver"}));
    EXPECT_TRUE(WantsShowVersion({"tolvane", "x", "/SHOWVER"}));
    EXPECT_FALSE(WantsShowVersion({"tolvane"}));
    // The first argument is the program name and is never checked, even when it begins with the
    // switch text.
    EXPECT_FALSE(WantsShowVersion({"/SHOWVER-is-the-program-name"}));
}

TEST(Startup, ShowVersionOpensAboutOnceTheWindowIsShown) {
    TestServices t;
    QString caption;
    bool mainVisible = false;
    // The callback records the caption and whether the main window is already visible. It then
    // closes About through its exit button, so startup can finish.
    ModalScreen about([&](QWidget* modal) {
        caption = modal->windowTitle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmMain") mainVisible = w->isVisible();
        ASSERT_EQ(modal->objectName(), "frmAbout");
        modal->findChild<QPushButton*>("cmdExit")->click();
    });
    StartedProgram program = RunStartup(t.services, {"tolvane", "/ShowVer"});
    EXPECT_EQ(caption, "About Tolvane");
    EXPECT_TRUE(mainVisible);
}

TEST(frmAbout, InformationBox) {
    MainSettings s;
    s.DrakeFTDir = "C:\\DRAKE#\\FT";
    s.DrakePFDir = "D:\\DRAKE#\\PF";
    // Only the drive part of each path is shown, such as "C:" from "C:\DRAKE#\FT". Lines are
    // joined by two CR LF pairs, with a tab after each label.
    EXPECT_EQ(frmAbout::InfoText("/opt/tolvane", "S:\\DATA", s),
              "Program Location:\t/opt/tolvane\r\n\r\nDatabase Folder:\tS:\\DATA\r\n\r\n"
              "Drake Prog Drive:\tC:\r\n\r\nDrake Data Drive:\tD:");
    // With NoDrake set, a single closing line replaces both drive lines.
    s.NoDrake = true;
    EXPECT_EQ(frmAbout::InfoText("/p", "/d", s),
              "Program Location:\t/p\r\n\r\nDatabase Folder:\t/d\r\n\r\nDrake features turned off.");
}

namespace {

QAction* MenuEntry(QWidget* window, const char* name) {
    auto* action = window->findChild<QAction*>(name);
    // The check records a failure naming the entry but does not end the test, and the pointer is
    // returned as found.
    EXPECT_NE(action, nullptr) << name;
    return action;
}

} // namespace

TEST(Startup, FileLocationsFollowUpInTheMainWindow) {
    TestServices t;
    const QString other = t.dir() + "/shared";
    WriteBytes(t.dir() + "/Envelope.def", "");
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    frmMain& main = *program.mainWindow;
    auto* drake = main.findChild<QPushButton*>("cmdDrake1");
    ASSERT_NE(drake, nullptr);
    // The button starts out visible, so its hiding below comes from the check box set on the
    // screen.
    EXPECT_TRUE(drake->isVisible());
    ModalScreen locations([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "frmFileLocations");
        // The typed folder does not exist yet. After OK it is created, and the open data files,
        // the in-memory settings and the stored setting all point to it.
        modal->findChild<QLineEdit*>("txtFolder")->setText(other);
        modal->findChild<QCheckBox*>("chkNoDrake")->setChecked(true);
        modal->findChild<QPushButton*>("cmdOK")->click();
    });
    MenuEntry(&main, "mnuFileLocations")->trigger();
    EXPECT_FALSE(drake->isVisible());
    EXPECT_TRUE(program.settings->NoDrake);
    EXPECT_EQ(program.files->folder(), other) << "the folder is resolved again (and made)";
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_EQ(program.settings->DBFolder, other);
    EXPECT_EQ(t.settings->ReadSetting("Default", "DBFolder"), other);
}

TEST(Startup, NoProgramFolderOpensFileLocations) {
    TestServices t;
    // An empty folder setting brings the "No Database Folder Specified" message. Answering No
    // there leads to File Locations, where the typed folder becomes the data folder.
    t.settings->WriteSetting("Default", "DBFolder", "");
    const QString chosen = t.dir() + "/chosen";
    t.messages.Answer(platform::MsgAnswer::No);
    ModalScreen locations([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "frmFileLocations");
        modal->findChild<QLineEdit*>("txtFolder")->setText(chosen);
        modal->findChild<QPushButton*>("cmdOK")->click();
    });
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    EXPECT_EQ(program.files->folder(), chosen);
    EXPECT_EQ(t.messages.shown().at(0).title, "No Database Folder Specified");
}

TEST(Startup, RestoredDefinitionsAreReloaded) {
    TestServices t;
    const QString backup = t.dir() + "/backup";
    QDir().mkpath(backup);
    QDir().mkpath(t.programFolder());
    const auto save = [](const QStringList& names, const QString& path) {
        EnvelopeDefinitions list;
        for (const QString& name : names) list.Append(TestDefinition(name));
        ASSERT_TRUE(list.SaveDefinitions(path));
    };
    // The program folder holds one definition and the backup holds two. A count of 1 after startup
    // shows the program-folder copy was loaded, so a count of 2 later can only come from the
    // restore.
    save({"COM-10"}, t.programFolder() + "/Envelope.def");
    save({"COM-10", "Monarch"}, backup + "/Envelope.def");
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    auto* sizes = program.mainWindow->findChild<QComboBox*>("cboSize");
    EXPECT_EQ(sizes->count(), 1);

    // Each screen is answered from a timer, as the nested loops run.
    t.folders.answers = {backup};
    t.messages.Answer(platform::MsgAnswer::Yes);
    QStringList handled;
    // A polling timer answers each screen by its object name, because restoring opens a chain of
    // modal screens, each inside the one before.
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Between screens, no modal may be active, or it may not be visible yet.
        if (!modal || !modal->isVisible()) return;
        const QString name = modal->objectName();
        // The handled list makes File Locations get its clicks scheduled once, even when ticks
        // arrive before the scheduled clicks run.
        if (name == "frmFileLocations" && !handled.contains(name)) {
            handled << name;
            // From another timer: a timer does not fire again while its own
            // handler waits in a nested loop.
            QTimer::singleShot(0, modal, [modal] {
                // Restore opens the browse, replace and progress screens in nested loops. OK runs
                // only after they return and closes File Locations.
                modal->findChild<QPushButton*>("cmdRestore")->click();
                modal->findChild<QPushButton*>("cmdOK")->click();
            });
        } else if (name == "frmFileReplace") {
            handled << name;
            modal->findChild<QPushButton*>("cmdYes")->click();
        } else if (name == "frmProgress") {
            auto* ok = modal->findChild<QPushButton*>("cmdOK");
            // The progress screen's OK is visible only once the copy is done, so it is clicked
            // just then.
            if (ok->isVisible()) {
                handled << name;
                ok->click();
            }
        }
    });
    user.start();
    program.mainWindow->findChild<QAction*>("mnuFileLocations")->trigger();
    user.stop();
    // The screens must have been answered in exactly this order, each one once.
    EXPECT_EQ(handled, (QStringList{"frmFileLocations", "frmFileReplace", "frmProgress"}));
    EXPECT_EQ(sizes->count(), 2) << "the restored definitions are in the size list";
}
