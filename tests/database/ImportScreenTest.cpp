/*
 * Drives the CSV import dialog directly against a real address store opened over a temporary
 * database folder. File-dialog and message-box answers are queued in TestServices before each
 * action that raises them. Choose writes the CSV bytes, queues the path as the open-dialog answer
 * and presses Browse, so each test loads its file the way a user would. The tests cover the
 * duplicate-handling controls, line-feed detection and record preview, encoding and binary-file
 * checks, the checks that run before anything is written, cancelling mid-import, the summary and
 * the remembered templates. A last fixture imports through the database screen's menu.
 */
#include "DatabaseScreenFixture.h"
#include "database/Database.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/frmImport.h"
#include "support/ModalScreen.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using platform::MsgAnswer;

namespace {

// Members are built in declaration order and each later one takes references to earlier ones, so
// reordering them would hand the store or dialog unbuilt objects. The dialog is built along with
// the fixture, before SetUp runs.
class ImportScreenTest : public ::testing::Test {
protected:
    // The folder is set before the guard opens the store, and a failed open stops the test there.
    void SetUp() override {
        t.SetDatabaseFolder(t.dir());
        ASSERT_TRUE(guard.Open(store));
    }
    // A missing widget fails the expectation under its name and is then returned as null.
    template <class T> T* get(const char* name) {
        T* w = dialog.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString csvPath() const { return t.dir() + "/in.csv"; }
    QString dat() const { return t.dir() + "/Envelope.dat"; }
    // An empty path means in.csv; the queued answer is what the Browse dialog returns.
    void Choose(const QByteArray& content, const QString& path = {}) {
        const QString name = path.isEmpty() ? csvPath() : path;
        ASSERT_TRUE(WriteBytes(name, content));
        t.fileDialogs.answers << name;
        get<QPushButton>("cmdImportBrowse")->click();
    }
    void Click(const char* name) { get<QPushButton>(name)->click(); }
    // Presses the button, expecting one message answered with OK.
    void ClickToMessage(const char* name) {
        t.messages.Answer(MsgAnswer::Ok);
        Click(name);
    }
    const platform::Message& Last() const { return t.messages.shown().back(); }

    TestServices t;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
    DatabaseGuard guard;
    frmImport dialog{t.services, store, guard};
};

} // namespace

// The copy-skipped action (1) needs both the match fields and the file for skipped records, the
// replace action (2) only the match fields, and add-all (0) neither.
TEST_F(ImportScreenTest, DuplicateHandlingShowsWhatEachActionNeeds) {
    EXPECT_EQ(dialog.windowTitle(), "Import Addresses from CSV File");
    EXPECT_TRUE(get<QRadioButton>("optImport0")->isChecked());
    EXPECT_FALSE(get<QListWidget>("lstFields")->isEnabled());
    auto* action = get<QComboBox>("cboDupAction");
    auto* fields = get<QComboBox>("cboDupFields");
    auto* note = get<QLabel>("lblDupNote");
    struct Case {
        int action;
        bool fieldsShown, fileShown;
        QString note;
    };
    const Case cases[] = {
        {0, false, false, "All records will be added to database, even if duplicate entries."},
        {1, true, true, "Copy skipped records to:"},
        {2, true, false, "Duplicate entries in database will be replaced by imported records."},
    };
    for (const Case& c : cases) {
        action->setCurrentIndex(c.action);
        EXPECT_EQ(!fields->isHidden(), c.fieldsShown);
        EXPECT_EQ(!get<QLabel>("lblMatch")->isHidden(), c.fieldsShown);
        EXPECT_EQ(!get<QLineEdit>("txtDupFile")->isHidden(), c.fileShown);
        EXPECT_EQ(!get<QPushButton>("cmdDupBrowse")->isHidden(), c.fileShown);
        EXPECT_EQ(note->text(), c.note);
    }
    // Plus steps down one item and stops at the last, ALL FIELDS, which follows Category(s) at
    // index 4; Minus steps back.
    fields->setCurrentIndex(4);
    QTest::keyClick(fields, Qt::Key_Plus);
    EXPECT_EQ(fields->currentText(), "ALL FIELDS");
    QTest::keyClick(fields, Qt::Key_Plus);
    EXPECT_EQ(fields->currentText(), "ALL FIELDS");
    QTest::keyClick(fields, Qt::Key_Minus);
    EXPECT_EQ(fields->currentText(), "Category(s)");
}

// The file has line feeds but no CR/LF pair, which raises the question; Yes loads it with LF as
// the record break and switches to the custom import option.
TEST_F(ImportScreenTest, ALineFeedFileAsksAndPreviewsItsRecords) {
    t.messages.Answer(MsgAnswer::Yes);
    Choose("Smith,\"1 Main St, Apt 2\",12345\nJones,2 Oak\n");
    ASSERT_EQ(t.fileDialogs.asked.size(), 1u);
    EXPECT_EQ(t.fileDialogs.asked[0].title, "Select Address Database Import File");
    EXPECT_EQ(t.fileDialogs.asked[0].filters.at(0), "CSV Files (*.csv)");
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(Last().title, "Non-Standard CSV File");
    EXPECT_EQ(Last().text, "Your CSV file records are likely delimited with LF rather than CR/LF since no CR/LF "
                           "record breaks are found within the file.\r\n\r\nLoad CSV file using LF as the record "
                           "delimiter?");
    EXPECT_EQ(Last().buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(get<QLineEdit>("txtImportFile")->text(), csvPath());
    EXPECT_TRUE(get<QRadioButton>("optImport1")->isChecked());
    auto* list = get<QListWidget>("lstFields");
    ASSERT_EQ(list->count(), 3);
    // The quoted comma stays inside field 2 instead of splitting it.
    EXPECT_EQ(list->item(1)->text(), "<2> 1 Main St, Apt 2");
    EXPECT_EQ(get<QLabel>("lblRecNum")->text(), "Rec 1 of 2"); // the empty end is no record
    // The slider clamps 5 to its maximum, the second record, whose first field is Jones.
    get<QScrollBar>("hsbRec")->setValue(5);
    EXPECT_EQ(get<QLabel>("lblRecNum")->text(), "Rec 2 of 2");
    EXPECT_EQ(list->item(0)->text(), "<1> Jones");

    // Cancel forgets the file.
    t.messages.Answer(MsgAnswer::Cancel);
    // Cancel on the question clears the file box and the preview.
    Choose("a\nb\n", t.dir() + "/other.csv");
    EXPECT_EQ(get<QLineEdit>("txtImportFile")->text(), "");
    EXPECT_EQ(list->count(), 0);
}

// The preview slider stops at 32767 and so reaches record 32768 at most, while the import still
// takes all 40000 lines.
TEST_F(ImportScreenTest, RecordsBeyond32768AreNotPreviewedButImported) {
    QByteArray lines;
    for (int i = 1; i <= 40000; ++i) lines += "n" + QByteArray::number(i) + ",a\r\n";
    Choose(lines);
    get<QRadioButton>("optImport1")->setChecked(true);
    auto* bar = get<QScrollBar>("hsbRec");
    EXPECT_EQ(bar->maximum(), 32767);
    bar->setValue(bar->maximum());
    EXPECT_EQ(get<QLabel>("lblRecNum")->text(), "Rec 32768 of 40000");
    EXPECT_EQ(get<QListWidget>("lstFields")->item(0)->text(), "<1> n32768");
    // Templates <1> and <2> fill Display Name and Full Address, the two fields the import
    // requires.
    get<QLineEdit>("txtData0")->setText("<1>");
    get<QPlainTextEdit>("txtData1")->setPlainText("<2>");
    ClickToMessage("cmdImport");
    EXPECT_EQ(Last().text, "Number of New Address Entries Added: 40000   \r\n\r\n"
                           "Number of Duplicate Address Entries Replaced: 0   \r\n\r\n"
                           "Number of Duplicate Address Entries Skipped: 0   ");
}

TEST_F(ImportScreenTest, TheFileBoxTakesNoTypingAndDelEmptiesIt) {
    Choose("a,b\r\n");
    auto* box = get<QLineEdit>("txtImportFile");
    QTest::keyClick(box, Qt::Key_X); // opens the file dialog, which is cancelled
    ASSERT_EQ(t.fileDialogs.asked.size(), 2u);
    // The reopened dialog starts at the loaded path, and its cancel leaves the box as it was.
    EXPECT_EQ(t.fileDialogs.asked[1].defaultName, csvPath());
    EXPECT_EQ(box->text(), csvPath());
    // Delete empties the box, and with it empty, Import reports a file error.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "");
    ClickToMessage("cmdImport");
    EXPECT_EQ(Last().title, "Import File Error");
}

TEST_F(ImportScreenTest, UnreadableFilesAreNamedAndForgotten) {
    t.messages.Answer(MsgAnswer::Ok);
    Choose("\xef\xbb\xbf\xce\xa9mega,Caf\xc3\xa9\r\n"); // UTF-8 by its byte-order mark
    // Of Ω and é only Ω is listed, so é is something the database can store; the file stays
    // loaded.
    EXPECT_EQ(Last().title, "Characters Not Supported");
    EXPECT_EQ(Last().text, QString("The import file holds characters that the address database cannot store:\r\n\r\n"
                                   "\u03a9\r\n\r\nThey will be imported as \"?\"."));
    EXPECT_EQ(get<QLineEdit>("txtImportFile")->text(), csvPath());

    const QString binary = t.dir() + "/picture.csv";
    t.messages.Answer(MsgAnswer::Ok);
    // Bytes that are not text are refused with the path named, and the box is emptied.
    Choose(QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), binary);
    EXPECT_EQ(Last().title, "Import File Error");
    EXPECT_EQ(Last().text, "The import file is not a text file:\r\n\r\n" + binary + "\r\n\r\nPlease choose a CSV file.");
    EXPECT_EQ(get<QLineEdit>("txtImportFile")->text(), "");
}

// The count shows as the import goes; Cancel stops it there, keeps what it
// added and says how many.
TEST_F(ImportScreenTest, CancelStopsTheImportAndKeepsWhatItAdded) {
    QByteArray lines;
    for (int i = 1; i <= 3000; ++i) lines += "n" + QByteArray::number(i) + ",a\r\n";
    Choose(lines);
    get<QRadioButton>("optImport1")->setChecked(true);
    get<QLineEdit>("txtData0")->setText("<1>");
    get<QPlainTextEdit>("txtData1")->setPlainText("<2>");
    // The dialog has to be shown for the notice's isVisible check to pass.
    dialog.show();
    QStringList seen;
    // A zero-interval timer fires whenever the import lets events through; it records each new
    // notice text once and presses Cancel when the count reaches 1000.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* notice = get<QLabel>("lblNotice");
        if (!notice->isVisible() || seen.contains(notice->text())) return;
        seen << notice->text();
        EXPECT_FALSE(get<QPushButton>("cmdImport")->isEnabled()) << "only Cancel takes input";
        if (notice->text() == "Importing... 1000 of 3001 records")
            QTest::mouseClick(get<QPushButton>("cmdCancel"), Qt::LeftButton);
    });
    watch.start(0);
    ClickToMessage("cmdImport");
    watch.stop();
    // An earlier step must have been seen, so the count is updated during the run and not only at
    // the end.
    EXPECT_TRUE(seen.contains("Importing... 500 of 3001 records")) << seen.join(" | ").toStdString();
    // Envelope.dat holds fixed-size records, so its size divided by kSize is the number of entries
    // kept after the cancel.
    const qsizetype kept = ReadBytes(dat()).size() / AddressRecord::kSize;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 3000);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(Last().title, "Import Cancelled");
    EXPECT_EQ(Last().text, "The import was cancelled. The entries imported before that are kept.\r\n\r\n"
                           "Number of New Address Entries Added: " + QString::number(kept) + "   \r\n\r\n"
                           "Number of Duplicate Address Entries Replaced: 0   \r\n\r\n"
                           "Number of Duplicate Address Entries Skipped: 0   ");
    // A cancelled import still closes the dialog as accepted, and Import is enabled again.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(get<QPushButton>("cmdImport")->isEnabled());
}

TEST_F(ImportScreenTest, TheCustomTemplatesAreRememberedForTheNextImport) {
    Choose("Smith,John,12345\r\n");
    get<QRadioButton>("optImport1")->setChecked(true);
    get<QLineEdit>("txtData0")->setText("<1>, <2>");
    get<QPlainTextEdit>("txtData1")->setPlainText("<2> <1>\nAnytown");
    get<QLineEdit>("txtData2")->setText("<3>");
    get<QLineEdit>("txtData4")->setText("C");
    ClickToMessage("cmdImport");
    ASSERT_EQ(Last().title, "Import Finished");
    // The second dialog is built from the same services, store and guard and comes up with the
    // finished import's templates; txtData3, never filled, stays empty.
    frmImport next(t.services, store, guard);
    EXPECT_EQ(next.findChild<QLineEdit*>("txtData0")->text(), "<1>, <2>");
    EXPECT_EQ(next.findChild<QPlainTextEdit*>("txtData1")->toPlainText(), "<2> <1>\nAnytown");
    EXPECT_EQ(next.findChild<QLineEdit*>("txtData2")->text(), "<3>");
    EXPECT_EQ(next.findChild<QLineEdit*>("txtData3")->text(), "");
    EXPECT_EQ(next.findChild<QLineEdit*>("txtData4")->text(), "C");
}

// Space inserts the chosen field code at the cursor of the template that last had focus and keeps
// focus on the list; Return inserts it and moves focus to that template.
TEST_F(ImportScreenTest, FieldCodesGoIntoTheTemplateThatLastHadTheFocus) {
    Choose("Smith,John,12345\r\n");
    get<QRadioButton>("optImport1")->setChecked(true);
    dialog.show();
    // The window is made active so the focus changes below take effect.
    QApplication::setActiveWindow(&dialog);
    auto* list = get<QListWidget>("lstFields");
    auto* address = get<QPlainTextEdit>("txtData1");
    address->setFocus();
    address->setPlainText("Dr. ");
    address->moveCursor(QTextCursor::End);
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(address->toPlainText(), "Dr. <2>");
    EXPECT_EQ(QApplication::focusWidget(), list);
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(address->toPlainText(), "Dr. <2><1>");
    EXPECT_EQ(QApplication::focusWidget(), address);
    // Another control since: nothing happens.
    get<QCheckBox>("chkSkipFirst")->setFocus();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(address->toPlainText(), "Dr. <2><1>");
}

// Each check stops the import with its own message before the database is touched: no file,
// missing required templates, a skipped-records file equal to the import file, and one that cannot
// be created. Envelope.dat stays empty after all four.
TEST_F(ImportScreenTest, MessagesBeforeTheImportLeaveTheDatabaseAlone) {
    ClickToMessage("cmdImport");
    EXPECT_EQ(Last().title, "Import File Error");
    EXPECT_EQ(Last().text, "The import file cannot be found.\r\n\r\nPlease use the Browse button to locate the "
                           "file you wish to import records from.");
    EXPECT_EQ(Last().icon, platform::MsgIcon::Exclamation);

    Choose("Smith,1 Main\r\n");
    get<QRadioButton>("optImport1")->setChecked(true);
    // The padded <1> fills only Display Name, and Full Address stays empty, which is enough for
    // the message.
    get<QLineEdit>("txtData0")->setText("  <1>  ");
    ClickToMessage("cmdImport");
    EXPECT_EQ(Last().title, "More Information Needed");
    EXPECT_EQ(Last().text, "You must specify import data for at least the 'Display Name' and 'Full Address' "
                           "fields in order to do a successful import.");
    EXPECT_EQ(Last().icon, platform::MsgIcon::Information);

    get<QPlainTextEdit>("txtData1")->setPlainText("<2>");
    get<QComboBox>("cboDupAction")->setCurrentIndex(1);
    // The upper-cased path still counts as the import file, so the comparison ignores case.
    get<QLineEdit>("txtDupFile")->setText(csvPath().toUpper());
    ClickToMessage("cmdImport");
    EXPECT_EQ(Last().title, "Invalid File Selection");
    EXPECT_EQ(Last().text, "The file that duplicate records are copied to cannot be the same as the import file. "
                           "Please choose a different filename.");

    get<QLineEdit>("txtDupFile")->setText(t.dir() + "/missing/skipped.csv");
    ClickToMessage("cmdImport");
    EXPECT_EQ(Last().title, "Error!");
    EXPECT_EQ(Last().text, "Unable to create file for duplicate records.\r\n\r\nError 53: No such file or directory");
    EXPECT_EQ(t.messages.shown().size(), 4u);
    EXPECT_EQ(ReadBytes(dat()), "");
}

TEST_F(ImportScreenTest, TheImportEndsWithItsSummary) {
    // Envelope.dat starts with one Smith entry. Replace on Display Name then turns the new Smith
    // into a replacement, adds the first Jones and lets the second Jones replace it: 1 added, 2
    // replaced.
    ASSERT_TRUE(WriteBytes(dat(), QByteArray(AddressRecord::FromFields("Smith", "old", "", "", "").bytes.data(),
                                             AddressRecord::kSize)));
    Choose("\"DISPLAY_NAME\",\"FULL_ADDRESS\",\"POSTNET_BARCODE\",\"ENV_TAGLINE\",\"CATEGORY\"\r\n"
           "\"Smith\",\"new\",\"\",\"\",\"\"\r\n\"Jones\",\"J\n2 Oak\",\"\",\"\",\"b\"\r\n"
           "\"Jones\",\"again\",\"\",\"\",\"\"\r\n");
    get<QComboBox>("cboDupAction")->setCurrentIndex(2); // Replace on Display Name
    ClickToMessage("cmdImport");
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(Last().title, "Import Finished");
    EXPECT_EQ(Last().text, "Number of New Address Entries Added: 1   \r\n\r\n"
                           "Number of Duplicate Address Entries Replaced: 2   \r\n\r\n"
                           "Number of Duplicate Address Entries Skipped: 0   ");
    EXPECT_EQ(Last().buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The store lists three entries while the file holds two records; Smith at index 1 carries the
    // new address and Jones at index 2 the later one.
    ASSERT_EQ(store.LoadedRecords().size(), 3u);
    EXPECT_EQ(store.LoadedRecords()[1].FullAddress(), "new");
    EXPECT_EQ(store.LoadedRecords()[2], AddressRecord::FromFields("Jones", "again", "", "", ""));
    EXPECT_EQ(ReadBytes(dat()).size(), 2 * AddressRecord::kSize);
}

TEST_F(ImportScreenTest, AbortOnAFullSkippedLinesFileKeepsTheDialogOpen) {
    // The second a duplicates the first, so in skip mode it must be copied to /dev/full, where
    // every write fails for lack of space.
    Choose("x\r\n\"a\",\"1\"\r\n\"a\",\"2\"\r\n");
    get<QComboBox>("cboDupAction")->setCurrentIndex(1);
    get<QLineEdit>("txtDupFile")->setText("/dev/full");
    t.messages.Answer(MsgAnswer::Abort);
    Click("cmdImport");
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(Last().title, "Error!");
    EXPECT_EQ(Last().text, "Error writing to file for duplicate records.\r\n\r\nError 61: No space left on device");
    EXPECT_EQ(Last().buttons, platform::MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(Last().defaultButton, 2);
    EXPECT_EQ(Last().icon, platform::MsgIcon::Error);
    // Abort keeps the dialog open and unaccepted, and the entry added before the failure is not
    // rolled back.
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(ReadBytes(dat()).size(), AddressRecord::kSize); // the first entry stays
}

// Reuses the database screen fixture to import through the screen's menu.
class ImportFromDatabaseScreenTest : public DatabaseScreenTest {};

TEST_F(ImportFromDatabaseScreenTest, TheMenuImportsAndTheListShowsTheNewEntries) {
    WriteFile({Entry("Adams")});
    const QString path = t.dir() + "/in.csv";
    // A one-column header line followed by a Baker entry.
    ASSERT_TRUE(WriteBytes(path, "\"DISPLAY_NAME\"\r\n\"Baker\",\"Baker\n1 Main St\",\"\",\"\",\"*\"\r\n"));
    auto s = Open();
    t.messages.Answer(MsgAnswer::Ok);
    {
        // setText sets the path without typing, which the box refuses, and the queued OK answers
        // the Import Finished box.
        ModalScreen dialog([&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Import Addresses from CSV File");
            d->findChild<QLineEdit*>("txtImportFile")->setText(path);
            d->findChild<QPushButton*>("cmdImport")->click();
        });
        Child<QAction>(s.get(), "mnuImport")->trigger();
    }
    EXPECT_EQ(t.messages.shown().back().title, "Import Finished");
    // Both the new Baker and the existing Adams rows are listed once the import returns to the
    // screen.
    EXPECT_GE(RowNamed(*s, "Baker"), 0);
    EXPECT_GE(RowNamed(*s, "Adams"), 0);
}
