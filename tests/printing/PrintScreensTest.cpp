// The print commands of the main window and the printer screens, headless
// against queues held in memory.
#include "envelope/MainWindowFixture.h"
#include "printing/screens/frmFilterEnvs.h"
#include "printing/screens/frmPickPrinter.h"
#include "printing/screens/frmPrinterPrefs.h"
#include "support/ModalScreen.h"
#include "support/PdfText.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

class PrintScreensTest : public MainWindowTest {
protected:
    // Picks the size by its list label, "<size> on <printer>"; a missing label fails the test.
    void SelectSize(frmMain& w, const QString& label) {
        auto* size = Child<QComboBox>(&w, "cboSize");
        const int row = size->findText(label);
        ASSERT_GE(row, 0) << label.toStdString();
        size->setCurrentIndex(row);
    }
    // Each row becomes "[x] " or "[ ] " plus its text, so check marks and order compare as one
    // list.
    static QStringList Items(QListWidget* list) {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << (list->item(row)->checkState() == Qt::Checked ? "[x] " : "[ ] ") + list->item(row)->text();
        return items;
    }
};

TEST_F(PrintScreensTest, ThePrintButtonAsksAboutWhatThePrinterCannotDo) {
    InstallPrinter("HP");
    auto w = Open();
    SelectSize(*w, "COM-10 on HP");
    // The definition carries no paper-size text, hence the empty line under Unsupported Paper Size
    // in the question below.
    Child<QPlainTextEdit>(w.get(), "txtAddr2")->setPlainText("Jane Doe\nSpringfield, IL 62704");

    // The queued No declines the question, so nothing reaches the queue; Yes on the second click
    // prints.
    t.messages.Answer(MsgAnswer::No);
    Child<QPushButton>(w.get(), "cmdPrint")->click();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const platform::Message& asked = t.messages.shown()[0];
    EXPECT_EQ(asked.title, "Print Envelope to HP");
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, MsgIcon::Question);
    EXPECT_EQ(asked.text, "The HP printer may not correctly handle this envelope definition for the following "
                          "reason(s):\r\n\r\n"
                          "\t\u2022  Unsupported Paper Size:\r\n\t     \r\n\r\n"
                          "\t     Printer Default Paper Size:\r\n\t     [001] Letter\r\n\r\n"
                          "\t\u2022  Unsupported Orientation:\r\n\t     Portrait\r\n"
                          "\t     Printer driver does not support orientation setting\r\n\r\n"
                          "Do you want to try to print anyway?");
    EXPECT_TRUE(t.printers.jobs.empty());

    t.messages.Answer(MsgAnswer::Yes);
    Child<QPushButton>(w.get(), "cmdPrint")->click();
    ASSERT_EQ(t.printers.jobs.size(), 1u);
    EXPECT_TRUE(t.printers.jobs[0].finished);
    EXPECT_TRUE(w->isEnabled()) << "the window comes back after printing";
}

TEST_F(PrintScreensTest, NoPrinterAtAllIsAPrinterError) {
    auto w = Open();
    SelectSize(*w, "COM-10 on HP");
    t.messages.Answer(MsgAnswer::Ok);
    Child<QAction>(w.get(), "mnuPrint")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Printer Error");
    EXPECT_EQ(t.messages.shown()[0].icon, MsgIcon::Error);
    // Unlike a failed queue list in the print-job test, no system text follows the fixed message
    // here.
    EXPECT_EQ(t.messages.shown()[0].text, "Error Number: 484\r\n\r\nProblem getting printer information from "
                                          "the system. Make sure the printer is set up correctly.");
}

TEST_F(PrintScreensTest, AskEachTimeOffersThePrintersAndRemembersThePick) {
    InstallPrinter("HP");
    InstallPrinter("Office", false);
    // The stored last pick is what the printer list should preselect.
    t.settings->WriteSetting("Default", "AskPrinter", "Office");
    auto w = Open();
    // Warnings are suppressed so the only screen is the printer list.
    Child<QAction>(w.get(), "mnuSuppressWarnings")->setChecked(true);
    SelectSize(*w, "C5 on [Ask Each Time]");
    {
        ModalScreen pick([](QWidget* screen) {
            auto* dialog = qobject_cast<frmPickPrinter*>(screen);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Select Printer");
            auto* list = dialog->findChild<QListWidget*>("lstPtr");
            ASSERT_EQ(list->count(), 2);
            ASSERT_NE(list->currentItem(), nullptr);
            EXPECT_EQ(list->currentItem()->text(), "Office") << "the printer picked last time";
            dialog->findChild<QPushButton*>("cmdCancel")->click();
        });
        Child<QPushButton>(w.get(), "cmdPrint")->click();
    }
    // Cancel leaves no job, no message and the stored pick unchanged.
    EXPECT_TRUE(t.printers.jobs.empty());
    EXPECT_TRUE(t.messages.shown().empty()) << "Cancel says nothing";
    EXPECT_EQ(mainSettings.AskPrinter, "Office");
    {
        ModalScreen pick([](QWidget* screen) {
            auto* list = screen->findChild<QListWidget*>("lstPtr");
            QListWidgetItem* hp = list->findItems("HP", Qt::MatchExactly).front();
            list->setCurrentItem(hp);
            // A double-click on HP stands for OK: the job prints there and HP becomes the
            // remembered pick.
            emit list->itemDoubleClicked(hp);
        });
        Child<QPushButton>(w.get(), "cmdPrint")->click();
    }
    ASSERT_EQ(t.printers.jobs.size(), 1u);
    EXPECT_EQ(t.printers.jobs[0].queue, "HP");
    EXPECT_EQ(mainSettings.AskPrinter, "HP");
}

TEST_F(PrintScreensTest, TheFilterShowsOnlyTheChosenPrintersSizes) {
    for (const char* name : {"HP", "brother", "Canon"}) InstallPrinter(name, false);
    auto w = Open();
    auto* sizes = Child<QComboBox>(w.get(), "cboSize");
    // All three sizes are listed before any filter is set.
    ASSERT_EQ(sizes->count(), 3);
    QAction* filter = Child<QAction>(w.get(), "mnuFilter");
    {
        ModalScreen screen([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Filter Envelope Size List");
            auto* list = dialog->findChild<QListWidget*>("lstFilter");
            EXPECT_FALSE(list->isEnabled()) << "off at first";
            // Row 0, the entry for the two choice names, stays checked whatever is done to it; the
            // printers follow in alphabetical order regardless of case.
            EXPECT_EQ(Items(list), (QStringList{"[x] [Windows Default Printer] or [Ask Each Time]  (always shown)",
                                                "[ ] brother", "[ ] Canon", "[ ] HP"}));
            dialog->findChild<QRadioButton*>("optOn")->click();
            EXPECT_TRUE(list->isEnabled());
            EXPECT_EQ(list->currentRow(), 0);
            // All checks every row; unchecking rows 0 and 1 then leaves row 0 checked, so only
            // brother is turned off.
            dialog->findChild<QPushButton*>("cmdAll")->click();
            list->item(0)->setCheckState(Qt::Unchecked);
            list->item(1)->setCheckState(Qt::Unchecked);
            EXPECT_EQ(Items(list), (QStringList{"[x] [Windows Default Printer] or [Ask Each Time]  (always shown)",
                                                "[ ] brother", "[x] Canon", "[x] HP"}));
            EXPECT_EQ(dialog->findChild<QPushButton*>("cmdOK")->toolTip(), "Save changes to envelope filter settings");
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        filter->trigger();
    }
    EXPECT_TRUE(mainSettings.EnvFilterOn);
    // Each kept printer is stored wrapped in commas, so two neighbours share a double comma.
    EXPECT_EQ(mainSettings.EnvFilterList, ",Canon,,HP,");
    EXPECT_TRUE(filter->isChecked());
    QStringList shown;
    for (int i = 0; i < sizes->count(); ++i) shown << sizes->itemText(i);
    EXPECT_EQ(shown, (QStringList{"C5 on [Ask Each Time]", "COM-10 on HP"})) << "Brother's Monarch is not listed";

    {
        ModalScreen screen([](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("lstFilter");
            EXPECT_EQ(Items(list).mid(1), (QStringList{"[ ] brother", "[x] Canon", "[x] HP"}));
            // Switching off disables the list and clears its selection but keeps the check marks,
            // and the full size list returns.
            dialog->findChild<QRadioButton*>("optOff")->click();
            EXPECT_FALSE(list->isEnabled());
            EXPECT_TRUE(list->selectedItems().isEmpty());
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        filter->trigger();
    }
    EXPECT_FALSE(filter->isChecked());
    EXPECT_EQ(mainSettings.EnvFilterList, ",Canon,,HP,") << "the choice survives switching off";
    EXPECT_EQ(sizes->count(), 3);
}

TEST_F(PrintScreensTest, PrintToPdfWritesTheSameEnvelopesToAFile) {
    auto w = Open();
    SelectSize(*w, "COM-10 on HP");
    Child<QPlainTextEdit>(w.get(), "txtAddr1")->setPlainText("Acme");
    Child<QPlainTextEdit>(w.get(), "txtAddr2")->setPlainText("Jane");
    // The name is given without an extension; the file is expected at the same path with .pdf
    // added.
    const QString path = t.dir() + "/archive";
    t.fileDialogs.answers << path;
    Child<QAction>(w.get(), "mnuPrintPdf")->trigger();
    ASSERT_EQ(t.fileDialogs.saveAsked.size(), 1u);
    EXPECT_EQ(t.fileDialogs.saveAsked[0].defaultName,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Envelopes.pdf")
        << "proposed in the user's documents";
    const auto pages = ReadPdf(path + ".pdf");
    ASSERT_EQ(pages.size(), 1u);
    QStringList words;
    for (const Word& word : pages[0].words) words << word.text;
    EXPECT_EQ(words, (QStringList{"Acme", "Jane"})) << "the whole envelope on the page";

    // A folder that does not exist makes the save fail, reported under the menu's title with the
    // full path and a blank line before any further text.
    t.fileDialogs.answers << t.dir() + "/no such folder/envelopes.pdf";
    t.messages.Answer(MsgAnswer::Ok);
    Child<QAction>(w.get(), "mnuPrintPdf")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Print to PDF File");
    EXPECT_TRUE(t.messages.shown()[0].text.startsWith("The envelopes could not be saved as " + t.dir() +
                                                      "/no such folder/envelopes.pdf.\r\n\r\n"))
        << t.messages.shown()[0].text.toStdString();
}

class PrinterPrefsScreenTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InstallPrinter("HP");
        // Two options, defaulting to Plain and Normal; only a choice differing from its default
        // counts as a change.
        t.printers.details["HP"].options = {
            {"MediaType", "Media Type", {{"Plain", "Plain Paper"}, {"Envelope", "Envelope"}}, "Plain"},
            {"Quality", "Print Quality", {{"Draft", "Draft"}, {"Normal", "Normal"}}, "Normal"}};
    }
    // Opens the dialog, sets one option, and presses OK or Cancel.
    bool Edit(const char* box, const QString& choice, bool ok = true) {
        // The callback runs on the dialog EditPrinterPrefs opens, selects the entry whose data
        // equals the choice and closes with OK or Cancel; findData gives -1 for a value not
        // offered, leaving no selection.
        ModalScreen screen([&](QWidget* dialog) {
            auto* combo = dialog->findChild<QComboBox*>(box);
            ASSERT_NE(combo, nullptr) << box;
            combo->setCurrentIndex(combo->findData(choice));
            dialog->findChild<QPushButton*>(ok ? "cmdOK" : "cmdCancel")->click();
        });
        return EditPrinterPrefs(t.services, prefs, "HP", nullptr);
    }
    // Built from the fixture's files at construction, before SetUp installs the printer.
    PrinterPrefs prefs{t.files};
};

TEST_F(PrinterPrefsScreenTest, OnlyAChangeMakesAPreferenceFile) {
    // Choosing the default is no change, so no file is written and the call returns false.
    EXPECT_FALSE(Edit("cboMediaType", "Plain")) << "closing without a change leaves no file";
    EXPECT_FALSE(QFile::exists(prefs.PrefsFile("HP")));
    EXPECT_FALSE(Edit("cboMediaType", "Envelope", false)) << "Cancel changes nothing";
    EXPECT_TRUE(Edit("cboMediaType", "Envelope"));
    EXPECT_EQ(prefs.LoadPrinterPrefs("HP").settings, (PrinterSettings{{"MediaType", "Envelope"}}));

    // The reopened dialog must start from the saved Envelope; with the file in place the call is
    // expected to return true even though Cancel is pressed.
    ModalScreen reopened([](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>("cboMediaType")->currentData().toString(), "Envelope")
            << "the dialog starts from the saved preferences";
        dialog->findChild<QPushButton*>("cmdCancel")->click();
    });
    EXPECT_TRUE(EditPrinterPrefs(t.services, prefs, "HP", nullptr));
}

TEST_F(PrinterPrefsScreenTest, RemovingAsksFirst) {
    ASSERT_TRUE(prefs.SavePrinterPrefs("HP", {{"Quality", "Draft"}}));
    // No keeps the file and Yes removes it; the same confirmation is shown before each.
    t.messages.Answer(MsgAnswer::No);
    RemovePrinterPrefs(t.services, prefs, "HP");
    EXPECT_TRUE(prefs.PrinterPrefsExist("HP"));
    t.messages.Answer(MsgAnswer::Yes);
    RemovePrinterPrefs(t.services, prefs, "HP");
    EXPECT_FALSE(prefs.PrinterPrefsExist("HP"));
    ASSERT_EQ(t.messages.shown().size(), 2u);
    EXPECT_EQ(t.messages.shown()[0].title, "Confirm Deleting Custom Preferences?");
    EXPECT_EQ(t.messages.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(t.messages.shown()[0].text,
              "This will remove Tolvane's custom printer preferences for the \"HP\" printer and go back to using "
              "whatever preferences are currently specified in the printer driver settings.\r\n\r\nIs this what "
              "you want to do?");
}

} // namespace
