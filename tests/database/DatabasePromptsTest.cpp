// What the screens show for the address store: the file-error prompt, the
// notices, the conflict dialog and the messages of compaction.
#include "database/screens/DatabasePrompts.h"
#include "database/screens/frmEditConflict.h"
#include "support/ModalScreen.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using platform::MsgAnswer;

namespace {

// Each test sets a temporary folder as the database folder, and Envelope.dat inside it is the
// address file. Rec builds a record whose address starts with the given name, and Bytes lays
// records end to end, kSize bytes each, as a raw file image. reactions and store are declared
// after t because they are built from its services and files.
class DatabasePromptsTest : public ::testing::Test {
protected:
    void SetUp() override { t.SetDatabaseFolder(t.dir()); }
    QString path() const { return t.dir() + "/Envelope.dat"; }
    void Write(const QByteArray& data) { ASSERT_TRUE(WriteBytes(path(), data)); }
    QByteArray Read() const { return ReadBytes(path()); }
    static AddressRecord Rec(const QString& name) {
        return AddressRecord::FromFields(name, name + "\r\n1 Main St\r\nAnytown, ST 12345", "12345", "", "*");
    }
    static QByteArray Bytes(const std::vector<AddressRecord>& records) {
        QByteArray data;
        for (const auto& r : records) data.append(r.bytes.data(), AddressRecord::kSize);
        return data;
    }
    TestServices t;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
    DatabaseGuard guard; // the database screen's
};

} // namespace

TEST_F(DatabasePromptsTest, AFailedFileStepAsksRetryOrCancelAndCancelEndsTheProgram) {
    // Each queued answer replies to the next message shown, in order.
    t.messages.Answer(MsgAnswer::Retry);
    // Retry makes RetryFileStep return true and leaves the program running. The message text gives
    // the error number and text, then the file, then the choices.
    EXPECT_TRUE(reactions.RetryFileStep(57, "Is a directory", path()));
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const auto& m = t.messages.shown()[0];
    EXPECT_EQ(m.title, "Tolvane Error");
    EXPECT_EQ(m.text, "Error 57 (Is a directory)\r\n\r\nFile: " + path() +
                          "\r\n\r\nPlease correct this error if possible, then select Retry.\r\n\r\n"
                          "Or select Cancel to exit from Tolvane");
    EXPECT_EQ(m.buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
    EXPECT_FALSE(t.lifecycle.Ended());

    t.messages.Answer(MsgAnswer::Cancel);
    // Cancel makes it return false and ends the program through the lifecycle service.
    EXPECT_FALSE(reactions.RetryFileStep(57, "Is a directory", path()));
    EXPECT_TRUE(t.lifecycle.Ended());
}

// A refused access says what the user can do about it; it is never taken
// for another workstation's lock.
TEST_F(DatabasePromptsTest, FileErrorPromptOfARefusedAccessPointsToTheFolderSetting) {
    t.messages.Answer(MsgAnswer::Retry);
    // When permission is denied, a paragraph is added before the usual choices, telling the user
    // to get write access or pick another folder in Options.
    EXPECT_TRUE(reactions.RetryFileStep(75, "Permission denied", "/srv/office/Envelope.dat"));
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].text,
              "Error 75 (Permission denied)\r\n\r\nFile: /srv/office/Envelope.dat\r\n\r\n"
              "You may not change this file. Ask for write access to it, or choose a database folder you may "
              "write to in Options, Setup File Locations.\r\n\r\n"
              "Please correct this error if possible, then select Retry.\r\n\r\n"
              "Or select Cancel to exit from Tolvane");
}

TEST_F(DatabasePromptsTest, NoticesOfAFileTooLargeAndOfAFolderWithoutLocks) {
    t.messages.Answer(MsgAnswer::Ok);
    // 40 << 30 is 42,949,672,960, which the notice shows with thousands separators.
    reactions.DatabaseTooLarge(path(), qint64(40) << 30);
    t.messages.Answer(MsgAnswer::Ok);
    reactions.LocksRefused(t.dir());
    t.messages.Answer(MsgAnswer::Ok);
    reactions.FolderReadOnly(t.dir());
    ASSERT_EQ(t.messages.shown().size(), 3u);
    const auto& large = t.messages.shown()[0];
    EXPECT_EQ(large.title, "Address Database Too Large");
    EXPECT_TRUE(large.text.contains(path()));
    EXPECT_TRUE(large.text.contains("File Size: 42,949,672,960 bytes"));
    EXPECT_EQ(large.icon, platform::MsgIcon::Exclamation);
    const auto& locks = t.messages.shown()[1];
    EXPECT_EQ(locks.title, "Database Folder Without File Locking");
    EXPECT_TRUE(locks.text.contains(t.dir()));
    EXPECT_EQ(locks.icon, platform::MsgIcon::Exclamation);
    const auto& readOnly = t.messages.shown()[2];
    EXPECT_EQ(readOnly.title, "Database Folder Is Read-Only");
    EXPECT_EQ(readOnly.text, "The database folder is on a drive that can only be read:\r\n\r\n" + t.dir() +
                                 "\r\n\r\nTolvane can show the addresses there, but it cannot save any "
                                 "change to them.");
    EXPECT_EQ(readOnly.icon, platform::MsgIcon::Exclamation);
    // None of the three notices ends the program; each one shows a single OK message.
    EXPECT_FALSE(t.lifecycle.Ended());
}

// A conflict beeps and is answered on the real dialog, by its buttons.
TEST_F(DatabasePromptsTest, CompareBeforeWriteAsksOnTheConflictDialog) {
    Write(Bytes({Rec("A"), Rec("B")}));
    ASSERT_TRUE(store.LoadAllRecords());
    ASSERT_TRUE(guard.Open(store));
    // Loaded records are indexed by record number, so index 2 is the record written second, "B".
    const AddressRecord before = store.LoadedRecords()[2];
    AddressRecord mine = before, theirs = before;
    mine.SetField(RecordField::EnvelopeTagline, "mine");
    theirs.SetField(RecordField::EnvelopeTagline, "theirs");
    // Button 0 keeps this workstation's edit, so "mine" is written; button 1 keeps the other's, so
    // the file and the loaded copy end up holding "theirs".
    const struct {
        int button;
        WriteOutcome outcome;
        AddressRecord inFile;
    } cases[] = {{0, WriteOutcome::Written, mine}, {1, WriteOutcome::KeptOther, theirs}};
    for (const auto& c : cases) {
        // Each round writes "theirs" to record 2 in the file and puts the old version back in
        // memory, so the checked write finds that the record was changed elsewhere.
        Write(Bytes({Rec("A"), theirs}));
        store.PutLoadedRecord(2, before);
        const int helpClosed = t.help.closeAllCalls;
        const int beeps = t.shell.beeps;
        // The callback runs on the modal dialog once it opens. Escape is ignored, and only a Keep
        // button closes the dialog.
        ModalScreen dialog([&](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), "frmEditConflict");
            EXPECT_EQ(modal->findChild<QLineEdit*>("txtYours3")->text().trimmed(), "mine");
            EXPECT_EQ(modal->findChild<QLineEdit*>("txtOther3")->text().trimmed(), "theirs");
            QTest::keyClick(modal, Qt::Key_Escape);
            EXPECT_TRUE(modal->isVisible()) << "only the two buttons close it";
            modal->findChild<QPushButton*>(QString("cmdKeep%1").arg(c.button))->click();
        });
        DialogConflictChooser chooser(t.services);
        EXPECT_EQ(store.WriteRecordChecked(guard, 2, before, mine, chooser), c.outcome)
            << "button " << c.button;
        EXPECT_TRUE(dialog.acted());
        EXPECT_EQ(t.shell.beeps, beeps + 1);
        EXPECT_GT(t.help.closeAllCalls, helpClosed) << "help windows closed before the dialog";
        // Records are 322 bytes each (ten of them make 3,220 bytes below), so mid(322) is record 2
        // onward.
        EXPECT_EQ(Read().mid(322), Bytes({c.inFile})) << "button " << c.button;
        EXPECT_EQ(store.LoadedRecords()[2], c.inFile) << "button " << c.button;
    }
}

TEST_F(DatabasePromptsTest, frmEditConflictChoices) {
    const AddressRecord mine = AddressRecord::FromFields("Mine", "Mine\r\nStreet", "12345", "tag", "*A");
    const AddressRecord other = AddressRecord::FromFields("Other", "Other", "", "", "B");
    for (int choice : {0, 1}) {
        frmEditConflict dialog(mine, other);
        EXPECT_EQ(dialog.windowTitle(), "Simultaneous-Edit Conflict");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtYours0")->text().trimmed(), "Mine");
        // The address's CRLF shows as a plain line feed in the text box.
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("txtYours1")->toPlainText().trimmed(), "Mine\nStreet");
        // The categories box is padded with spaces to the full ten characters.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtOther4")->text(), "B         ") << "shown at full width";
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("txtOther0")->isReadOnly());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "only the two buttons close it";
        dialog.findChild<QPushButton*>(QString("cmdKeep%1").arg(choice))->click();
        EXPECT_FALSE(dialog.isVisible());
        // Chosen holds the number of the Keep button that was clicked.
        EXPECT_EQ(dialog.Chosen, choice);
    }
}

// The fields that differ are marked on both sides; an entry deleted on the
// other workstation is said to be, instead of five empty boxes.
TEST_F(DatabasePromptsTest, frmEditConflictMarksWhatDiffers) {
    const AddressRecord mine = AddressRecord::FromFields("Smith", "Smith\r\n1 Main St", "12345", "Thanks", "*A");
    const struct {
        const char* what;
        AddressRecord other;
        std::vector<int> differing;
    } cases[] = {
        {"the tagline", AddressRecord::FromFields("Smith", "Smith\r\n1 Main St", "12345", "Hello", "*A"), {3}},
        {"address and categories", AddressRecord::FromFields("Smith", "Smith\r\n2 Oak", "12345", "Thanks", "B"),
         {1, 4}},
        {"nothing", mine, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmEditConflict dialog(mine, c.other);
        // Fields 0 to 4 are compared one by one. A differing field has its box marked with the
        // "differs" property and a bold font on both sides; every other box has neither.
        for (int i = 0; i < 5; ++i) {
            const bool differs = std::find(c.differing.begin(), c.differing.end(), i) != c.differing.end();
            for (const char* side : {"txtYours", "txtOther"}) {
                QWidget* box = dialog.findChild<QWidget*>(side + QString::number(i));
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->property("differs").toBool(), differs) << side << i;
                EXPECT_EQ(box->font().bold(), differs) << side << i;
            }
        }
        EXPECT_EQ(dialog.findChild<QLabel*>("txtOtherDeleted"), nullptr);
    }
    // When the other version is deleted, a label takes the place of its boxes, and no field of
    // mine is marked as differing.
    frmEditConflict dialog(mine, AddressRecord::Deleted());
    auto* gone = dialog.findChild<QLabel*>("txtOtherDeleted");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->text(), "Deleted by another workstation");
    EXPECT_EQ(dialog.findChild<QWidget*>("txtOther0"), nullptr) << "no empty boxes";
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtYours0")->text().trimmed(), "Smith");
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("txtYours0")->font().bold());
}

TEST_F(DatabasePromptsTest, CompactionMessages) {
    std::vector<AddressRecord> tenWithFourDeleted;
    // Records 1, 4 and 7 (i % 3 == 1) and record 9 are deleted, four in all. At 322 bytes each,
    // the file shrinks from 3,220 bytes to 1,932 and recovers 1,288 bytes.
    for (int i = 0; i < 10; ++i)
        tenWithFourDeleted.push_back(i % 3 == 1 || i == 9 ? AddressRecord::Deleted()
                                                          : Rec(QString("R%1").arg(i)));
    const struct {
        const char* what;
        std::optional<QByteArray> content;
        QString title;
        QString text;
    } cases[] = {
        {"ten records, four deleted", Bytes(tenWithFourDeleted), "Operation Successful",
         "Database Compaction Complete.\r\n\r\n"
         "Original File Size: 3,220 bytes  (10 records)\r\n\r\n"
         "Compacted File Size: 1,932 bytes  (6 records)\r\n\r\n"
         "1,288 bytes recovered  (4 empty records removed)"},
        {"all deleted", Bytes({AddressRecord::Deleted(), AddressRecord::Deleted()}), "Operation Successful",
         "Database Compaction Complete.\r\n\r\nOriginal File Size: 644 bytes  (2 records)\r\n\r\n"
         "Compacted File Size: 0 bytes  (0 records)\r\n\r\n644 bytes recovered  (2 empty records removed)"},
        {"missing", std::nullopt, "Database Compaction Error",
         "No Address Database Found.\r\n\r\nNothing to Compact!"},
        {"empty", QByteArray(), "Database Compaction Error",
         "No Address Database Found.\r\n\r\nNothing to Compact!"},
        {"less than a record", QByteArray(100, 'x'), "Operation Successful",
         "Database Compaction Complete.\r\n\r\nOriginal File Size: 100 bytes  (0 records)\r\n\r\n"
         "Compacted File Size: 100 bytes  (0 records)\r\n\r\n0 bytes recovered  (0 empty records removed)"},
    };
    for (const auto& c : cases) {
        // Each case starts with no file, and the message log is cleared, so exactly one message is
        // counted per case.
        QFile::remove(path());
        if (c.content) Write(*c.content);
        t.messages.clear();
        t.messages.Answer(MsgAnswer::Ok);
        CompactWithMessages(store, t.services);
        ASSERT_EQ(t.messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(t.messages.shown()[0].title, c.title) << c.what;
        EXPECT_EQ(t.messages.shown()[0].text, c.text) << c.what;
    }
}

// While a database screen has the file open, compaction asks; Retry asks
// again until the screen closes, Cancel leaves the file as it was.
TEST_F(DatabasePromptsTest, CompactionAsksWhileADatabaseScreenUsesTheFile) {
    const QByteArray old = Bytes({Rec("A"), AddressRecord::Deleted(), Rec("C")});
    Write(old);
    // While the guard is open, as a database screen's would be, compaction may not proceed.
    ASSERT_TRUE(guard.Open(store));
    t.messages.Answer(MsgAnswer::Retry);
    t.messages.Answer(MsgAnswer::Cancel);
    CompactWithMessages(store, t.services);
    // Retry asks again, and Cancel stops with the file byte for byte as it was.
    EXPECT_EQ(Read(), old);
    ASSERT_EQ(t.messages.shown().size(), 2u);
    const auto& m = t.messages.shown()[0];
    EXPECT_EQ(m.title, "Database Sharing Conflict");
    EXPECT_EQ(m.text,
              "Unable to compact database file while others are using it.\r\n\r\n"
              "Please have all other users exit out of the address selection screens and then try again.");
    EXPECT_EQ(m.buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(t.messages.shown()[1].title, "Database Sharing Conflict");

    t.messages.clear();
    // Closing the guard when the conflict prompt appears lets the following Retry proceed, ending
    // in the success message.
    t.messages.onShow = [&](const platform::Message& shown) {
        if (shown.title == "Database Sharing Conflict") guard.Close();
    };
    t.messages.Answer(MsgAnswer::Retry);
    t.messages.Answer(MsgAnswer::Ok);
    CompactWithMessages(store, t.services);
    // The deleted slot is removed and the live records keep their order.
    EXPECT_EQ(Read(), Bytes({Rec("A"), Rec("C")}));
    ASSERT_EQ(t.messages.shown().size(), 2u);
    EXPECT_EQ(t.messages.shown().back().title, "Operation Successful");
}
