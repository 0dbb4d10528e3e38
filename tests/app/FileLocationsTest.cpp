/*
 * Drives the file-location screens through their widgets. It covers frmFileLocations with its
 * Apply, OK, Cancel, Defaults, Browse, Map Drive, Backup and Restore buttons, frmProgress copying
 * the data-file groups while it writes a transcript, and frmFileReplace asking before a file is
 * overwritten. Every folder picker and message box goes through TestServices, whose queued answers
 * reply for the user and whose record of what was shown is checked afterwards. Widgets are found
 * by object name, so renaming one in a screen breaks these tests.
 */
#include "app/screens/frmFileLocations.h"
#include "app/screens/frmFileReplace.h"
#include "app/screens/frmProgress.h"
#include "support/ModalScreen.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using filetools::ReplaceAnswer;
using platform::MsgAnswer;

namespace {

// The screen trims the spaces around the folder, and the two Drake paths pick drives D and E by
// their first letter.
FileLocations Sample() { return {"  /srv/tolvane  ", "D:\\DRAKE#\\FT", "E:\\DRAKE#\\PF", false}; }

// Holds one screen built on fresh TestServices and records every FileLocations the screen passes
// to onApply. Tests use that record to count what Apply, OK or Restore wrote.
struct Screen {
    TestServices t;
    std::vector<FileLocations> applied;
    std::unique_ptr<frmFileLocations> screen;

    // Maps C, D and E to folders under the test directory before the screen is built, because the
    // drive lists show the mapped drives.
    explicit Screen(const FileLocations& locations = Sample()) {
        t.drives->SetDrive('C', t.dir() + "/c");
        t.drives->SetDrive('D', t.dir() + "/d");
        t.drives->SetDrive('E', t.dir() + "/e");
        screen = std::make_unique<frmFileLocations>(locations, t.services);
        screen->onApply = [this](const FileLocations& l) { applied.push_back(l); };
        screen->show();
    }
    // When no child carries the name, this fails the current test but still returns null.
    template <typename T> T* Find(const char* name) const {
        T* w = screen->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    QComboBox* Prog() const { return Find<QComboBox>("drvDrakeProg"); }
    QComboBox* Data() const { return Find<QComboBox>("drvDrakeData"); }
};

} // namespace

TEST(frmFileLocations, OpensWithTheSettings) {
    Screen s;
    EXPECT_EQ(s.screen->windowTitle(), "Setup File Locations");
    EXPECT_EQ(s.Find<QLineEdit>("txtFolder")->text(), "/srv/tolvane");
    // Only the three mapped drives are listed, each as its letter, two spaces and its folder.
    EXPECT_EQ(s.Prog()->count(), 3);
    EXPECT_EQ(s.Prog()->itemText(0), "C:  " + s.t.dir() + "/c");
    EXPECT_EQ(s.Prog()->currentData().toString(), "D:");
    EXPECT_EQ(s.Data()->currentData().toString(), "E:");
    EXPECT_FALSE(s.Find<QCheckBox>("chkNoDrake")->isChecked());
    EXPECT_TRUE(s.Find<QLabel>("lblDrakeNote")
                    ->text()
                    .endsWith("\n(If you do not use Drake Tax Software, check the box below.)"));
    // Apply stays disabled until something differs from the last applied settings.
    EXPECT_FALSE(s.Find<QPushButton>("cmdApply")->isEnabled());
    EXPECT_EQ(s.Find<QPushButton>("cmdDefaults")->toolTip(), "Restore default location values");
}

TEST(frmFileLocations, UnmappedDriveStaysChosen) {
    // Q is not mapped, but a drive named in the settings stays listed and chosen, marked "(not
    // mapped)". The lowercase "c:" is matched to C and comes back as "C:\DRAKE#\PF".
    Screen s({"/srv", "Q:\\DRAKE#\\FT", "c:\\drake#\\pf", false});
    EXPECT_EQ(s.Prog()->currentText(), "Q:  (not mapped)");
    EXPECT_EQ(s.Data()->currentData().toString(), "C:");
    s.Click("cmdOK");
    ASSERT_EQ(s.applied.size(), 1u);
    EXPECT_EQ(s.applied[0].DrakeFTDir, "Q:\\DRAKE#\\FT");
    EXPECT_EQ(s.applied[0].DrakePFDir, "C:\\DRAKE#\\PF");
}

TEST(frmFileLocations, ApplyOkAndCancel) {
    Screen s;
    s.Find<QLineEdit>("txtFolder")->setText("/srv/other");
    EXPECT_TRUE(s.Find<QPushButton>("cmdApply")->isEnabled());
    s.Click("cmdApply");
    ASSERT_EQ(s.applied.size(), 1u);
    EXPECT_EQ(s.applied[0], (FileLocations{"/srv/other", "D:\\DRAKE#\\FT", "E:\\DRAKE#\\PF", false}));
    // Applying makes the written values the new baseline, so Apply disables again until the next
    // change.
    EXPECT_FALSE(s.Find<QPushButton>("cmdApply")->isEnabled());
    s.Prog()->setCurrentIndex(s.Prog()->findData("C:"));
    EXPECT_TRUE(s.Find<QPushButton>("cmdApply")->isEnabled());
    // Cancel hides the screen without writing the drive change made after Apply.
    s.Click("cmdCancel");
    EXPECT_FALSE(s.screen->isVisible());
    EXPECT_EQ(s.applied.size(), 1u) << "Cancel keeps what Apply wrote and writes nothing more";
}

TEST(frmFileLocations, DrakeDrivesAreStoredWhileDrakeIsOff) {
    Screen s;
    s.Data()->setCurrentIndex(s.Data()->findData("D:"));
    // Checking this box only disables the drive lists. OK still writes the drives chosen, here D
    // for both, with the flag set.
    s.Find<QCheckBox>("chkNoDrake")->setChecked(true);
    EXPECT_FALSE(s.Prog()->isEnabled());
    EXPECT_FALSE(s.Data()->isEnabled());
    s.Click("cmdOK");
    EXPECT_FALSE(s.screen->isVisible());
    ASSERT_EQ(s.applied.size(), 1u);
    EXPECT_EQ(s.applied[0], (FileLocations{"/srv/tolvane", "D:\\DRAKE#\\FT", "D:\\DRAKE#\\PF", true}));
}

TEST(frmFileLocations, DefaultsAskFirst) {
    // Each answer gets a fresh Screen, so the No pass leaves nothing changed for the Yes pass.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        Screen s;
        s.t.messages.Answer(answer);
        s.Click("cmdDefaults");
        ASSERT_EQ(s.t.messages.shown().size(), 1u);
        const auto& m = s.t.messages.shown()[0];
        EXPECT_EQ(m.title, "Default Locations:");
        EXPECT_EQ(m.text,
                  "Default Address Database Location:  Tolvane program folder\r\n\r\n(" +
                      s.t.programFolder() +
                      ")\r\n\r\n\r\nDefault Drake Program Drive:  C:\r\nDefault Drake Data Drive:  C:\r\n"
                      "\r\n\r\nRestore default location values?");
        EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
        // Besides the text, the box's form is pinned: Yes and No buttons, default button 2 and the
        // question icon.
        EXPECT_EQ(m.defaultButton, 2);
        EXPECT_EQ(m.icon, platform::MsgIcon::Question);
        const bool yes = answer == MsgAnswer::Yes;
        // No keeps every field as it was. Yes puts the program folder and drive C into the fields.
        EXPECT_EQ(s.Find<QLineEdit>("txtFolder")->text(), yes ? s.t.programFolder() : "/srv/tolvane");
        EXPECT_EQ(s.Prog()->currentData().toString(), yes ? "C:" : "D:");
        EXPECT_EQ(s.Data()->currentData().toString(), yes ? "C:" : "E:");
        EXPECT_TRUE(s.applied.empty()) << "defaults take effect with Apply or OK";
    }
}

TEST(frmFileLocations, DefaultsOfAnInstalledCopyAreTheUsersOwnFolder) {
    Screen s;
    // With the program folder unwritable, the default database folder becomes the user's own data
    // folder, and the message names it that way.
    s.t.MakeProgramFolderUnwritable();
    s.t.messages.Answer(MsgAnswer::Yes);
    s.Click("cmdDefaults");
    ASSERT_EQ(s.t.messages.shown().size(), 1u);
    EXPECT_EQ(s.t.messages.shown()[0].text,
              "Default Address Database Location:  your own Tolvane data folder\r\n\r\n(" +
                  s.t.userDataFolder() +
                  ")\r\n\r\n\r\nDefault Drake Program Drive:  C:\r\nDefault Drake Data Drive:  C:\r\n"
                  "\r\n\r\nRestore default location values?");
    EXPECT_EQ(s.Find<QLineEdit>("txtFolder")->text(), s.t.userDataFolder());
}

TEST(frmFileLocations, BrowseAndMapDrive) {
    Screen s;
    // The folder picker takes its answers in order: one for Browse, an empty one that cancels the
    // first Map Drive, and one for the second Map Drive.
    s.t.folders.answers = {"/mnt/office", "", "/mnt/drake"};
    s.Click("cmdBrowse");
    EXPECT_EQ(s.Find<QLineEdit>("txtFolder")->text(), "/mnt/office");
    ASSERT_EQ(s.t.folders.asked.size(), 1u);
    // The picker gets a one-line title, a separate note and the current folder as its starting
    // point.
    EXPECT_EQ(s.t.folders.asked[0].first, "Select Address Database Folder") << "one line, for the title bar";
    EXPECT_EQ(s.t.folders.notes[0], "[You must have read/write access to the selected folder]");
    EXPECT_EQ(s.t.folders.asked[0].second, "/srv/tolvane");

    // Choosing a letter shows that letter's current mapping beside it at once.
    s.Find<QComboBox>("cboMapLetter")->setCurrentText("G:");
    EXPECT_EQ(s.Find<QLabel>("lblMapFolder")->text(), "G:  (not mapped)");
    s.Click("cmdMapDrive"); // cancelled
    EXPECT_TRUE(s.t.drives->DriveFolder('G').isEmpty());
    s.Click("cmdMapDrive");
    EXPECT_EQ(s.t.folders.asked.back().first, "Select the Folder for Drive G:");
    // Mapping writes the folder to the "Drives" settings group under the letter and updates the
    // label. It also refills both drive lists, which keep their current choice.
    EXPECT_EQ(s.t.settings->ReadSetting("Drives", "G"), "/mnt/drake");
    EXPECT_EQ(s.Find<QLabel>("lblMapFolder")->text(), "G:  /mnt/drake");
    EXPECT_GE(s.Prog()->findData("G:"), 0);
    EXPECT_EQ(s.Prog()->currentData().toString(), "D:") << "the choice survives the refill";
}

TEST(frmFileLocations, BackupConfirmsAndCopies) {
    // These scratch services own the database and backup folders, apart from the Screen's own
    // directory.
    TestServices scratch;
    const QString db = scratch.dir() + "/db";
    const QString backup = scratch.dir() + "/backup";
    QDir().mkpath(db);
    QDir().mkpath(backup);
    WriteBytes(db + "/Envelope.dat", "addresses");
    WriteBytes(db + "/Office Laser.pref", "prefs");
    Screen s({db, "C:\\DRAKE#\\FT", "C:\\DRAKE#\\PF", false});
    s.t.folders.answers = {backup};
    s.t.messages.Answer(MsgAnswer::Yes);
    // The copy runs inside the progress window's own loop, so the window is
    // watched from a timer and closed with its OK once that shows.
    QString transcript;
    QString caption;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<frmProgress*>(QApplication::activeModalWidget());
        auto* ok = modal ? modal->findChild<QPushButton*>("cmdOK") : nullptr;
        // OK becomes visible only once the copy has finished, so until then each tick returns
        // without acting.
        if (!ok || !ok->isVisible()) return;
        caption = modal->windowTitle();
        transcript = modal->Transcript();
        ok->click();
    });
    watch.start();
    // Click returns only after the picker, the confirmation and the progress window's loop have
    // all ended, so the checks below see finished results.
    s.Click("cmdBackup");
    EXPECT_EQ(s.t.folders.asked[0].first, "Select Target Folder to Backup Files to");
    const auto& m = s.t.messages.shown().at(0);
    EXPECT_EQ(m.title, "Confirm Backup");
    // The confirmation lists all five groups of data files even though the source here holds only
    // Envelope.dat and one .pref file. Both of those files are copied.
    EXPECT_EQ(m.text,
              "The following files are to be copied from \"" + db + "\" to \"" + backup +
                  "\"\r\n\r\nEnvelope.dat (address database)\r\nEnvelope.cat (category definitions)\r\n"
                  "Envelope.def (envelope definitions)\r\n*.pref (custom printer preferences)\r\n"
                  "ImbSerial.cnt (Intelligent Mail serial number counter)\r\n\r\n"
                  "Is this correct?");
    EXPECT_EQ(m.icon, platform::MsgIcon::Question);
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(caption, "Backup Database Files");
    EXPECT_TRUE(transcript.contains("Copying Envelope.dat ... OK.\n")) << transcript.toStdString();
    EXPECT_EQ(ReadBytes(backup + "/Envelope.dat"), "addresses");
    EXPECT_EQ(ReadBytes(backup + "/Office Laser.pref"), "prefs");
}

TEST(frmFileLocations, RestoreAppliesFirstAndAsksWithAWarning) {
    Screen s;
    // The folder is edited but not applied before Restore is pressed. The single onApply call and
    // the warning naming "/srv/new" as the folder to be replaced show that Restore applies the
    // edit first.
    s.Find<QLineEdit>("txtFolder")->setText("/srv/new");
    s.t.folders.answers = {"/media/usb"};
    s.t.messages.Answer(MsgAnswer::No);
    s.Click("cmdRestore");
    ASSERT_EQ(s.applied.size(), 1u);
    EXPECT_EQ(s.t.folders.asked[0].first, "Select Folder to Restore Files From");
    const auto& m = s.t.messages.shown().at(0);
    EXPECT_EQ(m.title, "Confirm Restore");
    EXPECT_EQ(m.text, "The following files are to be restored from \"/media/usb\"\r\n\r\n"
                      "Envelope.dat (address database)\r\nEnvelope.cat (category definitions)\r\n"
                      "Envelope.def (envelope definitions)\r\n*.pref (custom printer preferences)\r\n"
                  "ImbSerial.cnt (Intelligent Mail serial number counter)\r\n\r\n"
                      "These files will REPLACE your current database files stored in \"/srv/new\".\r\n\r\n"
                      "Is this correct?");
    // Restore's warning uses the exclamation icon, where the backup confirmation uses the question
    // icon.
    EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(m.defaultButton, 2);

    s.t.folders.answers = {""}; // no folder: nothing is asked
    s.Click("cmdRestore");
    EXPECT_EQ(s.t.messages.shown().size(), 1u);
}

namespace {

// A source folder holding the data files and a target holding some of them.
struct RunFolders {
    // Each run gets its own services and temporary tree, and both folders exist before the
    // progress window is built.
    TestServices t;
    QString source = t.dir() + "/source";
    QString target = t.dir() + "/target";
    RunFolders() {
        QDir().mkpath(source);
        QDir().mkpath(target);
    }
};

// Builds the opening of every transcript: the verb, then the quoted source and target folders,
// each followed by a blank line.
QString Header(const QString& verb, const QString& source, const QString& target) {
    return verb + " Tolvane data files.\n\nSource: \"" + source + "\"\n\nTarget: \"" + target + "\"\n\n";
}

} // namespace

// Restore runs the five groups in order, and each writes its heading and one line per file or
// pattern. A pattern with no match in the source is reported as failed.
TEST(frmProgress, RestoreWithoutPreferenceFiles) {
    RunFolders f;
    for (const char* name : {"Envelope.dat", "Envelope.cat", "Envelope.def", "ImbSerial.cnt"})
        WriteBytes(f.source + "/" + name, name);
    // The target's Envelope.cat has the same bytes as the source's, so it is skipped rather than
    // asked about.
    WriteBytes(f.target + "/Envelope.cat", "Envelope.cat");
    frmProgress progress(frmProgress::Restore, f.source, f.target, f.t.services);
    EXPECT_EQ(progress.windowTitle(), "Restore Database Files");
    progress.show();
    // OK stays hidden until Run finishes and then appears. Escape closes the window afterwards.
    EXPECT_FALSE(progress.findChild<QPushButton*>("cmdOK")->isVisible());
    progress.Run();
    EXPECT_EQ(progress.Transcript(),
              Header("Restoring", f.source, f.target) +
                  "\nAddress Database:\nCopying Envelope.dat ... OK.\n"
                  "\nCategory Definitions:\nCopying Envelope.cat ... Skipped - Files are identical.\n"
                  "\nEnvelope Definitions:\nCopying Envelope.def ... OK.\n"
                  "\nPrinter Preferences:\nCopying *.pref ... Failed - File not found.\n"
                  "\nIntelligent Mail Serial Numbers:\nCopying ImbSerial.cnt ... OK.\n"
                  "\nProcess completed.\n");
    EXPECT_TRUE(progress.findChild<QPushButton*>("cmdOK")->isVisible());
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_FALSE(progress.isVisible());
}

// A new office has an address database and definitions but no categories or
// printer preferences yet: nothing has failed.
TEST(frmProgress, BackupOfANewOfficeSkipsWhatItHasNotMadeYet) {
    RunFolders f;
    for (const char* name : {"Envelope.dat", "Envelope.def"}) WriteBytes(f.source + "/" + name, name);
    // A backup reads from the database folder, so files missing there are reported as skipped,
    // where a restore reports them as failed.
    frmProgress progress(frmProgress::Backup, f.source, f.target, f.t.services);
    progress.Run();
    EXPECT_EQ(
        progress.Transcript(),
        Header("Backing up", f.source, f.target) +
            "\nAddress Database:\nCopying Envelope.dat ... OK.\n"
            "\nCategory Definitions:\nCopying Envelope.cat ... Skipped - the office has no such file yet.\n"
            "\nEnvelope Definitions:\nCopying Envelope.def ... OK.\n"
            "\nPrinter Preferences:\nCopying *.pref ... Skipped - the office has no such file yet.\n"
            "\nIntelligent Mail Serial Numbers:\nCopying ImbSerial.cnt ... Skipped - the office has no such file yet.\n"
            "\nProcess completed.\n");
}

// Every target file exists with other bytes, so each would be asked about. A YesToAll on the first
// file lets the rest of the run, across all five groups, replace without asking.
TEST(frmProgress, YesToAllCarriesAcrossGroups) {
    RunFolders f;
    for (const char* name : {"Envelope.dat", "Envelope.cat", "Envelope.def", "a.pref", "ImbSerial.cnt"}) {
        WriteBytes(f.source + "/" + name, "new");
        WriteBytes(f.target + "/" + name, "older");
    }
    frmProgress progress(frmProgress::Backup, f.source, f.target, f.t.services);
    std::vector<QString> asked;
    // With askReplace set, the question is answered without the dialog. The facts passed in are
    // the sizes of "older" (5 bytes) and "new" (3 bytes).
    progress.askReplace = [&](const QString& name, const filetools::FileFacts& existing,
                              const filetools::FileFacts& source) {
        asked.push_back(name);
        EXPECT_EQ(existing.size, 5);
        EXPECT_EQ(source.size, 3);
        return ReplaceAnswer::YesToAll;
    };
    progress.Run();
    EXPECT_EQ(asked, std::vector<QString>{"Envelope.dat"});
    for (const char* name : {"Envelope.dat", "Envelope.cat", "Envelope.def", "a.pref", "ImbSerial.cnt"})
        EXPECT_EQ(ReadBytes(f.target + "/" + name), "new") << name;
    EXPECT_TRUE(progress.Transcript().endsWith("Copying ImbSerial.cnt ... OK.\n\nProcess completed.\n"));
}

TEST(frmProgress, CancelDeclinesAndKeepsTheHeadings) {
    RunFolders f;
    for (const char* name : {"Envelope.dat", "Envelope.cat", "Envelope.def"}) {
        WriteBytes(f.source + "/" + name, "new");
        WriteBytes(f.target + "/" + name, "older");
    }
    frmProgress progress(frmProgress::Backup, f.source, f.target, f.t.services);
    EXPECT_EQ(progress.windowTitle(), "Backup Database Files");
    // The real question, answered with its Cancel button.
    ModalScreen question([](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "frmFileReplace");
        modal->findChild<QPushButton*>("cmdCancel")->click();
    });
    progress.Run();
    // After Cancel, each later group still writes its heading but copies nothing. The run then
    // ends with the canceled line instead of "Process completed.".
    EXPECT_EQ(progress.Transcript(),
              Header("Backing up", f.source, f.target) +
                  "\nAddress Database:\nCopying Envelope.dat ... Declined.\n"
                  "\nCategory Definitions:\n\nEnvelope Definitions:\n\nPrinter Preferences:\n"
                  "\nIntelligent Mail Serial Numbers:\n\nProcess canceled by user.\n");
    // Envelope.cat, the next file that would have been asked about, keeps its old bytes.
    EXPECT_EQ(ReadBytes(f.target + "/Envelope.cat"), "older");
}

TEST(frmProgress, AccessErrorAsksRetryOrCancel) {
    RunFolders f;
    const QString missing = f.t.dir() + "/gone";
    // The source folder does not exist, so every group hits an access error.
    frmProgress progress(frmProgress::Restore, missing, f.target, f.t.services);
    // Each group of files asks once.
    const size_t groups = filetools::DataFileGroups().size();
    // One Cancel is queued per group. Cancelling an access error gives up only that group, so the
    // run still ends with "Process completed.".
    for (size_t i = 0; i < groups; ++i) f.t.messages.Answer(MsgAnswer::Cancel);
    progress.Run();
    ASSERT_EQ(f.t.messages.shown().size(), groups);
    const auto& m = f.t.messages.shown()[0];
    EXPECT_EQ(m.text, "A problem occurred accessing " + missing +
                          "/\r\n\r\nPlease correct this problem if possible.");
    // The title begins with the error number the system reported. The text names the folder with a
    // trailing slash.
    EXPECT_TRUE(m.title.startsWith("Error 2 - ")) << m.title.toStdString();
    EXPECT_EQ(m.buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(m.icon, platform::MsgIcon::Error);
    EXPECT_TRUE(progress.Transcript().contains("\nPrinter Preferences:\nCopying " + missing +
                                               "/*.pref ... Failed - "));
    EXPECT_TRUE(progress.Transcript().endsWith("\nProcess completed.\n"));
}

TEST(frmFileReplace, TextButtonsAndAnswers) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    // The existing file has 2500 bytes and a known date, while the default FileFacts has neither a
    // size nor a date.
    const filetools::FileFacts existing{2500, when};
    const filetools::FileFacts unknown;
    // With the source facts unknown, the text shows only the existing file's facts. The 2500 bytes
    // appear as 2.50KB, thousands of bytes to two decimal places, followed by the date in the
    // locale's short format.
    EXPECT_EQ(
        FileReplaceText("Envelope.dat", existing, unknown),
        "This folder already contains a file called 'Envelope.dat'\n\nWould you like to replace the existing "
        "file\n\n     2.50KB dated " +
            QLocale().toString(when, QLocale::ShortFormat) + "\n\nwith this one?");
    const struct {
        const char* button;
        ReplaceAnswer answer;
        const char* tip;
    } cases[] = {
        {"cmdYes", ReplaceAnswer::Yes, "Replace this file"},
        {"cmdYesToAll", ReplaceAnswer::YesToAll, "Replace this and all subsequent files"},
        {"cmdNo", ReplaceAnswer::No, "Do not replace this file"},
        {"cmdCancel", ReplaceAnswer::Cancel, "Stop copying files"},
    };
    // Each button gets a fresh dialog. Every button closes its dialog, and Result gives that
    // button's answer.
    for (const auto& c : cases) {
        frmFileReplace dialog("x", existing, existing);
        EXPECT_EQ(dialog.windowTitle(), "Confirm File Replacement");
        dialog.show();
        auto* button = dialog.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->toolTip(), c.tip);
        button->click();
        EXPECT_EQ(dialog.Result(), c.answer) << c.button;
        EXPECT_FALSE(dialog.isVisible());
    }
    // Escape counts as Cancel.
    frmFileReplace escaped("x", existing, existing);
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.Result(), ReplaceAnswer::Cancel);
}
