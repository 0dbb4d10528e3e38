/*
 * Opens the main window through the fixture and checks its menus, what it reads from and writes to
 * settings, and how it reacts to missing, bad or changed definitions. Settings are written before
 * Open and read back after close through RestartSettings. The fixture's fake messages, help, shell
 * and seams record what the window asks of them, and an answer for a message is queued before the
 * action that shows it.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <QMap>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

TEST_F(MainWindowTest, MenusCarryTheirCaptions) {
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "Tolvane");
    QStringList top;
    // Top-level captions are compared with their & markers, so the access keys are checked too.
    for (QAction* a : w->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"&Options", "Fo&nt", "F&avorites", "&Help", "How Do I...&?"}));
    EXPECT_EQ(Child<QAction>(w.get(), "mnuForceCaps")->shortcut(), QKeySequence("Ctrl+U"));
    EXPECT_EQ(Child<QAction>(w.get(), "mnuRefresh")->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(Child<QAction>(w.get(), "mnuCheckNow")->text(), "&Check for Update Now");
}

// Within one menu each access key reaches one entry, so Alt and the letter
// never stop at the first of two.
TEST_F(MainWindowTest, EachMenuUsesEachAccessKeyOnce) {
    auto w = Open();
    // A std::function lets the lambda call itself for submenus; each call keeps its own map, since
    // access keys only need to differ within one menu.
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        QMap<QChar, QString> taken;
        for (QAction* a : menu->actions()) {
            // Text after a tab is the shortcut shown at the right, not part of the caption.
            const QString text = a->text().section('\t', 0, 0);
            const qsizetype amp = text.indexOf('&');
            if (amp >= 0 && amp + 1 < text.size()) {
                // The letter after the first & is upper-cased, so &a and &A count as the same key.
                const QChar key = text[amp + 1].toUpper();
                EXPECT_FALSE(taken.contains(key))
                    << menu->title().toStdString() << ": \"" << taken.value(key).toStdString() << "\" and \""
                    << text.toStdString() << "\"";
                taken[key] = text;
            }
            if (a->menu()) check(a->menu());
        }
    };
    for (QAction* a : w->menuBar()->actions())
        if (a->menu()) check(a->menu());
    EXPECT_EQ(Child<QAction>(w.get(), "mnuPrintPdf")->text(), "Print &to PDF File...");
}

TEST_F(MainWindowTest, SettingsSurviveARestart) {
    t.settings->WriteSetting("Default", "RetAddr", "Acme Tax\f1 Main St\fAnytown, ST 12345");
    t.settings->WriteSetting("Default", "MailAddr", "Jane Doe\f2 Oak Ave");
    t.settings->WriteSetting("Default", "EnvTagline", "Thank you");
    t.settings->WriteSetting("Default", "PostNet", "12345");
    t.settings->WriteSetting("Default", "ForceCaps", "True");
    t.settings->WriteSetting("Default", "BarCodePos", "1");
    t.settings->WriteSetting("Default", "PrintLogo", "1");
    t.settings->WriteSetting("Default", "EnvSize", "Monarch on Brother");
    t.settings->WriteSetting("Update", "AutoUpdate", "1");
    {
        auto w = Open();
        // Lines are stored separated by form feeds and shown separated by newlines.
        EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "txtAddr1")->toPlainText(),
                  "Acme Tax\n1 Main St\nAnytown, ST 12345");
        // The save button stays hidden for text that the program filled in rather than the user
        // typed.
        EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdSave1")->isVisible()) << "filled by the program";
        EXPECT_EQ(Child<QLineEdit>(w.get(), "txtTagline")->text(), "Thank you");
        EXPECT_TRUE(Child<QAction>(w.get(), "mnuForceCaps")->isChecked());
        EXPECT_TRUE(Child<QAction>(w.get(), "mnuBarPos1")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(w.get(), "chkLogo")->isChecked());
        EXPECT_TRUE(Child<QAction>(w.get(), "mnuLogoOnOff")->isChecked());
        EXPECT_TRUE(Child<QAction>(w.get(), "mnuAutoUpdate1")->isChecked());
        EXPECT_EQ(Child<QComboBox>(w.get(), "cboSize")->currentText(), "Monarch on Brother");
        // The chosen label maps to definition entry 3, and the print button names that entry's
        // printer.
        EXPECT_EQ(w->SizeEntry(), 3);
        EXPECT_EQ(Child<QPushButton>(w.get(), "cmdPrint")->toolTip(), "Print to Brother");

        // The user changes a few things, then closes.
        Child<QAction>(w.get(), "mnuBarPos3")->trigger();
        Child<QComboBox>(w.get(), "cboSize")->setCurrentText("C5 on [Ask Each Time]");
        Child<QLineEdit>(w.get(), "txtTagline")->setText("See you soon");
        w->close();
    }
    EXPECT_TRUE(t.lifecycle.Ended() == false) << "closing the window alone does not end the test process";
    t.RestartSettings();
    EXPECT_EQ(t.settings->ReadSetting("Default", "RetAddr"), "Acme Tax\f1 Main St\fAnytown, ST 12345");
    EXPECT_EQ(t.settings->ReadSetting("Default", "BarCodePos"), "3");
    EXPECT_EQ(t.settings->ReadSetting("Default", "EnvSize"), "C5 on [Ask Each Time]");
    EXPECT_EQ(t.settings->ReadSetting("Default", "EnvTagline"), "See you soon");
    // The test wrote neither DBFolder nor the Font2 size, so both were written by the window at
    // close.
    EXPECT_EQ(t.settings->ReadSetting("Default", "DBFolder"), t.dir());
    EXPECT_EQ(t.settings->ReadSetting("Font2", "Size"), "14");
    auto again = Open();
    // A second window opened on the written settings shows the new choices.
    EXPECT_EQ(Child<QComboBox>(again.get(), "cboSize")->currentText(), "C5 on [Ask Each Time]");
    EXPECT_TRUE(Child<QAction>(again.get(), "mnuBarPos3")->isChecked());
}

TEST_F(MainWindowTest, AutoEraseEmptiesTheEnvelopeAndKeepsTheRest) {
    t.settings->WriteSetting("Default", "AutoClear", "True");
    t.settings->WriteSetting("Default", "LogoFile", "/logos/acme.png");
    t.settings->WriteSetting("Font1", "Name", "Courier");
    t.settings->WriteSetting("Fav2", "FavName", "Client letters");
    t.settings->WriteSetting("Fav2", "RetAddr", "Acme\fAnytown, ST 12345");
    {
        auto w = Open();
        // keyClicks sends key events as a user would type them.
        QTest::keyClicks(Child<QPlainTextEdit>(w.get(), "txtAddr2"), "Jane Doe");
        Child<QLineEdit>(w.get(), "txtBarcode")->setText("12345");
        Child<QLineEdit>(w.get(), "txtTagline")->setText("Tag");
        w->close();
    }
    t.RestartSettings();
    // Reading with a default of missing tells an empty stored value from an absent key, so each
    // envelope field must be present and empty.
    for (const char* key : {"RetAddr", "MailAddr", "PostNet", "EnvTagline"})
        EXPECT_EQ(t.settings->ReadSetting("Default", key, "missing"), "") << key;
    // Keys other than the envelope fields, including a favourite's own address, come through
    // unchanged.
    EXPECT_EQ(t.settings->ReadSetting("Default", "LogoFile"), "/logos/acme.png");
    EXPECT_EQ(t.settings->ReadSetting("Font1", "Name"), "Courier");
    EXPECT_EQ(t.settings->ReadSetting("Fav2", "FavName"), "Client letters");
    EXPECT_EQ(t.settings->ReadSetting("Fav2", "RetAddr"), "Acme\fAnytown, ST 12345")
        << "favourites keep theirs";
}

TEST_F(MainWindowTest, TypedAddressShowsSave) {
    auto w = Open();
    auto* box = Child<QPlainTextEdit>(w.get(), "txtAddr2");
    // The second address's USPS button stays disabled while that box is empty, and typing into it
    // enables the button; only that box's save button appears.
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdUSPS2")->isEnabled());
    QTest::keyClicks(box, "John Smith");
    EXPECT_TRUE(Child<QPushButton>(w.get(), "cmdSave2")->isVisible());
    EXPECT_TRUE(Child<QPushButton>(w.get(), "cmdUSPS2")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdSave1")->isVisible());
}

TEST_F(MainWindowTest, NoDefinitionsShowsTheDefineButton) {
    // Without a definitions file the notice button shows, both print commands are disabled and the
    // selected entry is 0.
    QFile::remove(t.files.definitionsFile());
    auto w = Open();
    auto* notice = Child<QPushButton>(w.get(), "cmdNoEnvelopes");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              "No Envelopes Defined.\r\n\r\nYou currently do not have any envelope sizes defined."
              "\r\n\r\nClick here to define the envelope sizes you want to use.");
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdPrint")->isEnabled());
    EXPECT_FALSE(Child<QAction>(w.get(), "mnuPrint")->isEnabled());
    EXPECT_EQ(w->SizeEntry(), 0);
}

TEST_F(MainWindowTest, BadDefinitionKeepsPrintingEnabled) {
    const struct {
        const char* what;
        float width;
        // mailX defaults to 4; only the last case breaks it, and that case keeps a valid width of
        // 9.5.
        float mailX = 4;
    } cases[] = {
        {"width 0", 0},
        {"width NaN", std::numeric_limits<float>::quiet_NaN()},
        {"width infinite", std::numeric_limits<float>::infinity()},
        {"width negative", -9.5f},
        {"width denormal", std::numeric_limits<float>::denorm_min()},
        {"width of 1000 inches", 1000},
        {"mailing position NaN", 9.5f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        EnvelopeDefinition broken = TestDefinition("Broken", "HP", c.width);
        broken.MailX = c.mailX;
        SaveDefinitions({broken});
        auto w = Open();
        auto* notice = Child<QPushButton>(w.get(), "cmdNoEnvelopes");
        EXPECT_TRUE(notice->isVisible()) << c.what;
        EXPECT_TRUE(notice->text().startsWith(
            "Bad Envelope Definition.\r\n\r\nThere is a problem with the selected envelope size."))
            << c.what;
        // The preview hides but keeps a positive width, and printing stays enabled, unlike in the
        // case with no definitions.
        auto* preview = Child<QWidget>(w.get(), "picPreview");
        EXPECT_FALSE(preview->isVisible()) << c.what;
        EXPECT_GT(preview->width(), 0) << c.what << ": the preview keeps a size for the next definition";
        EXPECT_TRUE(Child<QPushButton>(w.get(), "cmdPrint")->isEnabled()) << c.what;
    }
}

TEST_F(MainWindowTest, RefreshAfterTheSizeWasDeletedElsewhere) {
    t.settings->WriteSetting("Default", "EnvSize", "Monarch on Brother");
    auto w = Open();
    EXPECT_TRUE(t.messages.shown().empty());
    // The new file lacks the window's selection, and the window's list still holds its three
    // entries until Refresh reloads it.
    SaveDefinitions(
        {TestDefinition("COM-10", "HP"), TestDefinition("C5", "[Ask Each Time]")}); // another workstation
    EXPECT_EQ(w->definitions().Count(), 3) << "the window keeps its own list until it reloads";
    // The answer for the expected message is queued before Refresh triggers it.
    t.messages.Answer(platform::MsgAnswer::Ok);
    Child<QAction>(w.get(), "mnuRefresh")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const auto& m = t.messages.shown()[0];
    EXPECT_EQ(m.title, "Selected Envelope Definition Changed");
    EXPECT_EQ(m.text, "Your previously selected envelope definition has been renamed or deleted.\r\n\r\n"
                      "The first envelope size in the list has been selected by default.\r\n\r\n"
                      "You should select the one you want to use from the drop-down list.");
    EXPECT_EQ(m.icon, platform::MsgIcon::Information);
    // With the selection gone the first item is chosen; C5 sorts before COM-10 because 5 comes
    // before o.
    EXPECT_EQ(Child<QComboBox>(w.get(), "cboSize")->currentText(), "C5 on [Ask Each Time]");
}

TEST_F(MainWindowTest, FilterKeepsThePrinterChoices) {
    t.settings->WriteSetting("Default", "EnvFilterOn", "True");
    t.settings->WriteSetting("Default", "EnvFilterList", ",Brother,");
    auto w = Open();
    auto* size = Child<QComboBox>(w.get(), "cboSize");
    QStringList items;
    for (int i = 0; i < size->count(); ++i) items << size->itemText(i);
    // The filter lists one printer, yet the bracketed choice remains in the list.
    EXPECT_EQ(items, (QStringList{"C5 on [Ask Each Time]", "Monarch on Brother"}));
    EXPECT_TRUE(Child<QAction>(w.get(), "mnuFilter")->isChecked());
    EXPECT_TRUE(Child<QAction>(w.get(), "mnuPreviewFilter")->isChecked())
        << "both filter entries show the state";
    QStringList popup;
    for (QAction* a : Child<QMenu>(w.get(), "mnuPreview")->actions())
        if (a->data().isValid()) popup << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(popup, (QStringList{"C5 on [Ask Each Time]*", "Monarch on Brother"}))
        << "one item per size, the selected one checked";
}

TEST_F(MainWindowTest, HelpMenuEntries) {
    auto w = Open();
    Child<QAction>(w.get(), "mnuQuickStart")->trigger();
    Child<QAction>(w.get(), "mnuHowDoI")->trigger();
    Child<QAction>(w.get(), "mnuUserGuide")->trigger();
    // Topics are recorded in trigger order: quick start, how-do-I, user guide.
    EXPECT_EQ(t.help.topics, (std::vector<int>{15, 300, 10}));
    Child<QAction>(w.get(), "mnuSendMail")->trigger();
    ASSERT_EQ(t.shell.mails.size(), 1u);
    // The mail body opens with the program's name and version.
    EXPECT_TRUE(t.shell.mails[0].second.startsWith("Tolvane 2024.1, Build "));
}

TEST_F(MainWindowTest, DueUpdateCheckRunsQuietlyAtLoad) {
    const struct {
        int daysAgo;
        const char* setting;
        bool runs;
    } cases[] = {{30, "0", true}, {29, "0", false}, {400, "3", false}, {1, "2", true}};
    // By these cases, setting 0 checks after 30 days but not after 29, setting 2 already after one
    // day, and setting 3 not even after 400.
    for (const auto& c : cases) {
        t.settings->WriteSetting("Update", "LastUpdateCheck",
                                 QDate::currentDate().addDays(-c.daysAgo).toString("MM/dd/yyyy"));
        t.settings->WriteSetting("Update", "AutoUpdate", c.setting);
        // Make builds the window without loading it, so the update seam can be replaced before
        // Load; a recorded false means the check ran without messages.
        const auto w = Make();
        std::vector<bool> calls;
        w->seams.checkForUpdate = [&](bool withMessages) { calls.push_back(withMessages); };
        w->Load(false);
        EXPECT_EQ(calls, c.runs ? std::vector<bool>{false} : std::vector<bool>{})
            << c.daysAgo << " days, " << c.setting;
    }
}

TEST_F(MainWindowTest, LogoSettingsThatCannotApplyAreRememberedCorrected) {
    t.settings->WriteSetting("Default", "LogoSizeOption", "1");
    t.settings->WriteSetting("Default", "LogoSetHeight", "0");
    t.settings->WriteSetting("Default", "LogoTransparency", "150");
    // Opening and closing once lets the window write back what it corrected.
    Open()->close();
    t.RestartSettings();
    // Size option 1 with a set height of 0 comes back as 0, and a transparency of 150 comes back
    // as 0.
    EXPECT_EQ(t.settings->ReadSetting("Default", "LogoSizeOption"), "0");
    EXPECT_EQ(t.settings->ReadSetting("Default", "LogoTransparency"), "0");
}
