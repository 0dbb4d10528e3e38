// The main window's address buttons through the database screen, end to end
// with a real Envelope.dat.
#include "database/screens/DatabaseSeams.h"
#include "app/DataFiles.h"
#include "database/Categories.h"
#include "database/screens/frmDatabase.h"
#include "envelope/MainWindowFixture.h"
#include "support/ModalScreen.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Each test starts from a local address file holding three records, Carter, Adams and Baker in
// that order, with the main window opened over it. The database screen is connected to the
// window's seams, so clicking a main-window button opens the real screen and ModalScreen drives
// it.
class DatabaseSeamsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QFile f(t.files.LocalAddressFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each record goes out as exactly kSize raw bytes, so the file is 3 * kSize long; the Save
        // test counts on this to find the new record in the fourth slot.
        for (const char* name : {"Carter", "Adams", "Baker"}) {
            const AddressRecord r =
                AddressRecord::FromFields(name, QString(name) + "\r\n1 Main St\r\nAnytown, ST 12345", "12345",
                                          QString("Tag ") + name, "*");
            f.write(r.bytes.data(), AddressRecord::kSize);
        }
        // The file is closed and complete before the window is opened on it.
        f.close();
        w = Open();
        mainSettings.NoCategoryReminder = true;
        // The context lives on the heap as a member because ConnectDatabaseScreen receives it by
        // reference, and it must outlive SetUp for the button clicks in the tests.
        context = std::make_unique<DatabaseScreenContext>(
            DatabaseScreenContext{t.services, store, cats, t.files, mainSettings, {}, {}});
        ConnectDatabaseScreen(w->seams, *context, w.get());
    }
    // Highlights the named rows of the shown screen and presses Select.
    static void SelectNamed(QWidget* screen, const QStringList& names) {
        // Rows are matched by the text of column 0, and a name with no matching row selects
        // nothing. The earlier selection is cleared first, so rows the screen had already
        // highlighted do not join the choice.
        auto* list = screen->findChild<QListView*>("lstNames");
        auto* model = list->model();
        list->selectionModel()->clearSelection();
        for (int row = 0; row < model->rowCount(); ++row)
            if (names.contains(model->index(row, 0).data().toString()))
                list->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select);
        screen->findChild<QPushButton*>("cmdSelect")->click();
    }
    categories::CategoryTable cats;
    std::unique_ptr<frmMain> w;
    std::unique_ptr<DatabaseScreenContext> context;
};

} // namespace

// The caption counts four entries: the three records written in SetUp plus the blank-lines entry.
// Choosing two mailing addresses locks slot 1 and puts one envelope per address in MailList.
TEST_F(DatabaseSeamsTest, SeveralMailingAddressesGiveOneEnvelopeEach) {
    QString caption;
    // The caption is read inside the callback, while the screen is being shown.
    ModalScreen screen([&](QWidget* s) {
        caption = s->windowTitle();
        SelectNamed(s, {"Baker", "Adams"});
    });
    // cmdSelAddr2 belongs to slot 1 (cmdSelAddr1 to slot 0), which is why IsLocked(1) is checked.
    Child<QPushButton>(w.get(), "cmdSelAddr2")->click();
    EXPECT_EQ(caption, "Select Mailing Address - 4 Entries");
    EXPECT_TRUE(w->IsLocked(1));
    const EnvelopeJob job = w->Job();
    // Baker was named first, but SelectNamed only highlights rows, so Adams still comes first
    // here.
    ASSERT_EQ(job.MailList.size(), 2u);
    EXPECT_EQ(job.MailList[0].DisplayName(), "Adams");
    EXPECT_EQ(job.MailList[1].DisplayName(), "Baker");
}

// The blank-lines entry does not lock slot 0, and its ruled lines are copied into the address box.
TEST_F(DatabaseSeamsTest, TheBlankLinesEntryGivesRuledLines) {
    ModalScreen screen([&](QWidget* s) { SelectNamed(s, {"- BLANK LINES -"}); });
    Child<QPushButton>(w.get(), "cmdSelAddr1")->click();
    EXPECT_FALSE(w->IsLocked(0));
    EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "txtAddr1")->toPlainText(),
              QString(AddressRecord::BlankLines().FullAddress()).replace("\r\n", "\n"));
}

// Saving a typed mailing address opens the edit screen with the display name filled in. From the
// first line "jane doe" it gives "Doe, Jane". The tagline entered there is stored with the record,
// copied back to the main window, and Save is hidden again.
TEST_F(DatabaseSeamsTest, SaveAddsTheEnvelopesAddressAndPutsTheSavedEntryBack) {
    auto* mail = Child<QPlainTextEdit>(w.get(), "txtAddr2");
    // Focus and text are set first; the assertion below checks that together they made cmdSave2
    // visible.
    mail->setFocus();
    mail->setPlainText("jane doe\n2 Oak Ave\nSpringfield, IL 62701");
    ASSERT_TRUE(Child<QPushButton>(w.get(), "cmdSave2")->isVisible());
    ModalScreen screen([&](QWidget* s) {
        EXPECT_EQ(s->findChild<QLineEdit*>("txtData0")->text(), "Doe, Jane");
        s->findChild<QLineEdit*>("txtData3")->setText("Welcome");
        s->findChild<QPushButton*>("cmdFinishedEdit")->click();
    });
    Child<QPushButton>(w.get(), "cmdSave2")->click();
    QFile f(t.files.LocalAddressFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // Three records from SetUp plus the saved one give 4 * kSize bytes.
    ASSERT_EQ(all.size(), 4 * AddressRecord::kSize);
    AddressRecord saved;
    // The saved record is the fourth block, starting at byte 3 * kSize.
    std::copy(all.begin() + 3 * AddressRecord::kSize, all.end(), saved.bytes.begin());
    EXPECT_EQ(saved.DisplayName(), "Doe, Jane");
    // The address was typed with LF but is stored with CRLF.
    EXPECT_EQ(saved.FullAddress(), "jane doe\r\n2 Oak Ave\r\nSpringfield, IL 62701");
    EXPECT_EQ(saved.PostnetBarcode(), "62701");
    EXPECT_EQ(saved.EnvelopeTagline(), "Welcome");
    EXPECT_EQ(Child<QLineEdit>(w.get(), "txtTagline")->text(), "Welcome");
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdSave2")->isVisible());
}

// Cancel leaves slot 1 unlocked and its address box empty.
TEST_F(DatabaseSeamsTest, CancelChangesNothing) {
    ModalScreen screen([&](QWidget* s) { s->findChild<QPushButton*>("cmdCancel")->click(); });
    Child<QPushButton>(w.get(), "cmdSelAddr2")->click();
    EXPECT_FALSE(w->IsLocked(1));
    EXPECT_TRUE(Child<QPlainTextEdit>(w.get(), "txtAddr2")->toPlainText().isEmpty());
}
