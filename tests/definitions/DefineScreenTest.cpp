// The definitions editor, headless: queues held in memory for the screen's
// rules, the test cupsd's queues for real paper lists and the test envelope.
#include "definitions/screens/frmDefine.h"
#include "platform/linux/CupsPrinters.h"
#include "support/CupsJobs.h"
#include "support/LayoutChecks.h"
#include "support/ModalScreen.h"
#include "support/PdfText.h"
#include "support/Probe.h"
#include "support/TestDefinitions.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::MsgAnswer;

// Tests for the envelope definitions screen (frmDefine), run with gtest and driven through its
// widgets by object name. Each test writes definitions to the local definitions file with Save,
// then calls Open, which loads that file into `definitions` and shows a new screen over it. After
// that the test clicks, types and selects, and checks either the widgets or the file as Saved
// reads it back after accept or reject. A message the screen will raise must be answered through
// t.messages.Answer before the action that raises it; shown() then holds what was displayed.
// DefineOnQueuesTest reruns the fixture against CupsPrinters and is skipped unless
// TOLVANE_TEST_CUPS is set.
class DefineScreenTest : public testing::Test {
protected:
    // Points the database folder at t.dir(), so LocalDefinitionsFile and every file the screen
    // writes resolve there.
    void SetUp() override { t.SetDatabaseFolder(t.dir()); }

    // Appends in the given order, so defs[0] is what Saved().Entry(1) later returns. The
    // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
    void Save(const std::vector<EnvelopeDefinition>& defs) {
        EnvelopeDefinitions list;
        for (const auto& d : defs) list.Append(d);
        ASSERT_TRUE(list.SaveDefinitions(t.files.LocalDefinitionsFile()));
    }
    // Reloads `definitions` from disk each time, so a second Open in one test sees what the first
    // screen saved. Assigning `screen` destroys any earlier screen. ActiveDefName is set before
    // Open and takes the form "Name on Printer"; leaving it empty lets the screen choose its own
    // selection.
    frmDefine& Open(const QString& label = {}) {
        definitions.LoadDefinitions(t.files.LocalDefinitionsFile());
        screen = std::make_unique<frmDefine>(t.services, t.files, definitions);
        screen->ActiveDefName = label;
        // This is EXPECT rather than ASSERT, so a failed Open is reported while the test goes on
        // against whatever the screen shows.
        EXPECT_TRUE(screen->Open());
        // Shown and active, so the boxes get and lose the focus.
        screen->show();
        QApplication::setActiveWindow(screen.get());
        return *screen;
    }
    template <class T> T* Child(const char* name) {
        // Looks the child up by object name. A missing name is reported with that name, and
        // nullptr is returned.
        T* c = screen->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString Text(const char* box) { return Child<QLineEdit>(box)->text(); }
    // Clicks a check box on its indicator, as a user would.
    void ClickCheckBox(const char* name) {
        auto* box = Child<QCheckBox>(name);
        QStyleOptionButton option;
        // initFrom copies the box's rectangle, state and direction into the option, so
        // subElementRect gives the indicator where the current style and scale factor draw it.
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }
    void Select(const QString& name) {
        auto* list = Child<QListWidget>("lstDefs");
        // An exact match only. setCurrentItem then changes the selection in code, unlike the mouse
        // click in AMouseClickShowsTheDefinitionAndKeepsWhatIsTypedThen.
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        list->setCurrentItem(found.front());
    }
    // Types into a box and leaves it, as a user would.
    void Type(const char* name, const QString& text) {
        auto* box = Child<QLineEdit>(name);
        box->setFocus();
        box->setText(text);
        // Moving the focus to the printer combo is what makes the box's leave handling run, so the
        // text read afterwards is the rewritten one.
        Child<QComboBox>("cboPrinters")->setFocus();
    }
    // A ticked Auto disables its boxes and shows them on the button face.
    void ExpectAutoBoxesDisabled(const std::string& when) {
        // Pairs each Auto check box with the number boxes it governs: envelope size and
        // adjustments, return address, mailing address.
        const std::pair<const char*, std::vector<const char*>> groups[] = {
            {"chkEnv", {"txtHeight", "txtWidth", "txtHorzAdj", "txtVertAdj"}},
            {"chkRet", {"txtRetX", "txtRetY"}},
            {"chkMail", {"txtMailX", "txtMailY"}}};
        for (const auto& [check, boxes] : groups) {
            const bool on = Child<QCheckBox>(check)->isChecked();
            // A ticked box expects the palette's Button colour as the base, and an unticked one
            // expects the ordinary Base colour.
            const QColor base = QApplication::palette().color(on ? QPalette::Button : QPalette::Base);
            for (const char* name : boxes) {
                auto* box = Child<QLineEdit>(name);
                EXPECT_EQ(box->isEnabled(), !on) << when << ": " << name;
                // Both the Disabled and the Active groups are checked, so the face looks the same
                // whichever state Qt paints it in.
                EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), base) << when << ": " << name;
                EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), base) << when << ": " << name;
            }
        }
    }
    // Reads the file into a fresh list, apart from `definitions`, so the result shows only what
    // the screen wrote to disk.
    EnvelopeDefinitions Saved() {
        EnvelopeDefinitions list;
        list.LoadDefinitions(t.files.LocalDefinitionsFile());
        return list;
    }

    // Holds the services, file locations and message recorder that every screen is built with.
    TestServices t;
    // The list handed to each screen. CancelDropsEveryChange reads its Count after reject.
    EnvelopeDefinitions definitions;
    std::unique_ptr<frmDefine> screen;
};

TEST_F(DefineScreenTest, AnEmptyFolderOffersTheTwoStandardEnvelopes) {
    Open();
    // The file exists straight after Open, before anything has been created or saved.
    EXPECT_TRUE(QFile::exists(t.files.LocalDefinitionsFile())) << "the lock creates the file";
    // With no definitions, only the no-definitions frame is visible, and both list buttons are
    // disabled until something exists to act on.
    EXPECT_TRUE(Child<QWidget>("fraNoDefs")->isVisibleTo(screen.get()));
    EXPECT_FALSE(Child<QGroupBox>("fraDetails")->isVisibleTo(screen.get()));
    EXPECT_FALSE(Child<QPushButton>("cmdList1")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("cmdList2")->isEnabled());

    Child<QPushButton>("cmdAutoCreate")->click();
    // Auto-create can be used only once: it is disabled as soon as it has filled the list.
    EXPECT_FALSE(Child<QPushButton>("cmdAutoCreate")->isEnabled());
    auto* list = Child<QListWidget>("lstDefs");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), "COM-10");
    // Right after creation COM-10 is selected, and all three of its Auto groups are ticked.
    ExpectAutoBoxesDisabled("just created");
    // The eight numbers run in box order: height, width, horizontal and vertical adjustment,
    // return X and Y, mailing X and Y. The mailing values fit width/2 − 0.5 and height/2. For
    // COM-10 that is 9.5/2 − 0.5 = 4.25 and 4.125/2 = 2.0625, which is shown as 2.062 because a
    // half rounds to the even digit.
    struct Shown {
        QString name, size, source;
        bool landscape;
        QStringList numbers;
    } expected[] = {
        {"COM-10", "[020] Envelope #10, 4 1/8 X 9 1/2 in.", "[000] Use Driver Default", true,
         {"4.125", "9.5", "0", "0", "0.25", "0.25", "4.25", "2.062"}},
        {"Half Sheet - 6\" X 9\"", "[028] Envelope C5, 162 X 229 mm", "[000] Use Driver Default", true,
         {"6", "9", "0", "0", "0.25", "0.25", "4", "3"}},
    };
    for (const Shown& e : expected) {
        Select(e.name);
        EXPECT_EQ(Child<QComboBox>("cboPrinters")->currentText(), "[Windows Default Printer]");
        EXPECT_EQ(Child<QComboBox>("cboSize")->currentText(), e.size);
        EXPECT_EQ(Child<QComboBox>("cboSource")->currentText(), e.source);
        EXPECT_EQ(Child<QRadioButton>("optLandscape")->isChecked(), e.landscape);
        QStringList numbers;
        for (const char* box : {"txtHeight", "txtWidth", "txtHorzAdj", "txtVertAdj", "txtRetX", "txtRetY",
                                "txtMailX", "txtMailY"})
            numbers << Text(box);
        EXPECT_EQ(numbers, e.numbers) << e.name.toStdString();
    }
    // ActiveDefName follows the item selected last, Half Sheet, which the loop left selected, and
    // names its printer after "on".
    screen->accept();
    EXPECT_EQ(screen->ActiveDefName, "Half Sheet - 6\" X 9\" on [Windows Default Printer]");
    const EnvelopeDefinitions saved = Saved();
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.Entry(1).Name, "COM-10");
    // COM-10 is saved on envelope Auto (EnvCustom false), while the Half Sheet entry is saved with
    // EnvCustom set.
    EXPECT_FALSE(saved.Entry(1).EnvCustom);
    EXPECT_EQ(saved.Entry(1).PaperSizeText, "[020] Envelope #10, 4 1/8 X 9 1/2 in.");
    EXPECT_FLOAT_EQ(saved.Entry(1).MailY, 2.062f);
    EXPECT_TRUE(saved.Entry(2).EnvCustom);
}

// The numbers, the printer choices and every caption show whole at the
// screen's smallest size (the suite runs again at QT_SCALE_FACTOR=2).
TEST_F(DefineScreenTest, NothingIsClippedAtTheSmallestSize) {
    // The values are picked to be wide: three decimals, and a negative adjustment.
    EnvelopeDefinition d = TestDefinition("Window", "[Windows Default Printer]");
    d.EnvHeight = 4.125f;
    d.HorzAdj = 0.062f;
    d.VertAdj = -0.05f;
    d.EnvCustom = d.RetCustom = d.MailCustom = true;
    Save({d, TestDefinition("Asked", "[Ask Each Time]")});
    Open("Window on [Windows Default Printer]");
    // processEvents lets the layout settle at the minimum size before any caption or number is
    // measured.
    screen->resize(screen->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(Text("txtHeight"), "4.125");
    EXPECT_EQ(Text("txtHorzAdj"), "0.062");
    EXPECT_EQ(Text("txtVertAdj"), "-0.05");
    ExpectNothingClipped(screen.get(), "smallest, Window");
    // Seven characters, the most a number box takes.
    Child<QLineEdit>("txtHorzAdj")->setText("-10.125");
    ExpectNothingClipped(screen.get(), "smallest, seven characters");
    // Switching to "Asked" puts the long "[Ask Each Time]" choice into the printer combo, and the
    // next check measures it.
    Select("Asked");
    QApplication::processEvents();
    ExpectNothingClipped(screen.get(), "smallest, Asked");
    EXPECT_EQ(Child<QComboBox>("cboPrinters")->currentText(), "[Ask Each Time]");
}

TEST_F(DefineScreenTest, ASecondEditorIsTurnedAway) {
    Save({TestDefinition()});
    // The probe holds the definitions file open for writing. Its "opened" outcome confirms it
    // holds the file before the screen tries to.
    ProbeHolder other(t.files.LocalDefinitionsFile(), "RW", "write");
    ASSERT_EQ(other.outcome(), "opened");
    // The answer is queued before the call, because the conflict message is shown while
    // DefineEnvelopes runs.
    t.messages.Answer(MsgAnswer::Ok);
    // When turned away, DefineEnvelopes returns an empty name and shows exactly one message.
    EXPECT_EQ(DefineEnvelopes(t.services, t.files, definitions, "COM-10 on HP", {}, nullptr), "");
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const platform::Message& m = t.messages.shown()[0];
    EXPECT_EQ(m.title, "Multi-User Conflict");
    EXPECT_EQ(m.text, "Only one user at a time may access the Envelope Definitions screen.\r\n\r\n"
                      "Please try again when the other user has finished.");
    EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(m.helpTopic, kDefineHelpTopic);
}

// A definitions file that cannot be opened for writing is no other user's
// lock: the message names the file and the system's reason.
TEST_F(DefineScreenTest, AFileThatCannotBeWrittenIsToldApartFromAnotherUser) {
    const QString path = t.files.LocalDefinitionsFile();
    const struct {
        QString place; // what stands in the way
        QString reason;
    } cases[] = {
        {"folder", "Is a directory"},             // a folder named Envelope.def
        {"missing", "No such file or directory"}, // the database folder is gone
    };
    // Each pass first removes both a plain file and a folder at the path, so one case leaves
    // nothing behind for the next.
    for (const auto& c : cases) {
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (c.place == "folder") QDir().mkpath(path);
        // A copy, so pointing it at a missing folder leaves t.files, and later tests, on the real
        // folder.
        DataFiles files = t.files;
        if (c.place == "missing") files.SetFolder(t.dir() + "/gone");
        // Taken from the copy, so the expected message names the same path the screen tried.
        const QString shownPath = files.LocalDefinitionsFile();
        t.messages.Answer(MsgAnswer::Ok);
        EXPECT_EQ(DefineEnvelopes(t.services, files, definitions, "", {}, nullptr), "")
            << c.place.toStdString();
        ASSERT_EQ(t.messages.shown().size(), 1u);
        const platform::Message& m = t.messages.shown()[0];
        EXPECT_EQ(m.title, "Cannot Write Envelope Definitions");
        EXPECT_EQ(m.text, "Tolvane cannot write the envelope definitions file:\r\n\r\n" + shownPath +
                              "\r\n\r\nReason: " + c.reason +
                              "\r\n\r\nChoose a database folder you may write to in Options, Setup File "
                              "Locations, or ask for write access to this one.");
        EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(m.helpTopic, help::kFileLocations);
        // Clears the recorded messages so the next case can again expect exactly one.
        t.messages.clear();
    }
    // Leaves no folder at the definitions path once the cases are done.
    QDir(path).removeRecursively();
}

TEST_F(DefineScreenTest, APrinterNotInstalledIsLockedUntilOverridden) {
    EnvelopeDefinition gone = TestDefinition("Branch", "Front Desk Laser");
    gone.PaperSize = 20;
    gone.PaperSizeText = "[020] Envelope #10";
    gone.HorzAdj = 0.125f;
    gone.EnvCustom = true;
    Save({gone});
    // Keeps the exact bytes, so the test can later prove that OK rewrote nothing.
    const QByteArray before = [&] {
        QFile f(t.files.LocalDefinitionsFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Open("Branch on Front Desk Laser");
    // The definition's printer is not among the installed ones, so the locked frame replaces the
    // details. It shows the stored printer, paper text and horizontal adjustment (0.125).
    EXPECT_TRUE(Child<QGroupBox>("fraLocked")->isVisibleTo(screen.get()));
    EXPECT_FALSE(Child<QGroupBox>("fraDetails")->isVisibleTo(screen.get()));
    EXPECT_EQ(Child<QLabel>("lblLockPrinter")->text(), "Front Desk Laser");
    EXPECT_EQ(Child<QLabel>("lblLockSize")->text(), "[020] Envelope #10");
    EXPECT_EQ(Child<QLineEdit>("txtLock2")->text(), "0.125");
    EXPECT_EQ(Child<QPushButton>("cmdOverride")->text(), "Override Lock and\nEdit Envelope Definition");
    screen->accept();
    EXPECT_EQ(screen->ActiveDefName, "Branch on Front Desk Laser");
    QFile after(t.files.LocalDefinitionsFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "OK leaves a locked definition as it was";

    // The second Open, with no label, shows the only definition, which is still locked.
    Open();
    Child<QPushButton>("cmdOverride")->click();
    EXPECT_TRUE(Child<QGroupBox>("fraDetails")->isVisibleTo(screen.get()));
    EXPECT_EQ(Child<QComboBox>("cboPrinters")->currentText(), "[Windows Default Printer]");
    // Overriding moves the definition to the default printer and unticks return Auto. All three
    // Custom flags are saved true, and the stored adjustment is kept.
    EXPECT_FALSE(Child<QCheckBox>("chkRet")->isChecked()) << "the stored positions become the user's own";
    EXPECT_EQ(Text("txtHorzAdj"), "0.125");
    EXPECT_EQ(Text("txtMailX"), "4");
    screen->accept();
    const EnvelopeDefinition saved = Saved().Entry(1);
    EXPECT_EQ(saved.Printer, "[Windows Default Printer]");
    EXPECT_TRUE(saved.EnvCustom && saved.RetCustom && saved.MailCustom);
    EXPECT_FLOAT_EQ(saved.HorzAdj, 0.125f);
}

TEST_F(DefineScreenTest, NumberBoxesFollowTheLeavingRules) {
    EnvelopeDefinition d = TestDefinition("COM-10", kDefaultPrinterChoice);
    d.PaperSize = 20;
    d.Orientation = 2;
    d.EnvCustom = d.RetCustom = d.MailCustom = true;
    Save({d});
    Open();
    auto* height = Child<QLineEdit>("txtHeight");
    height->setFocus();
    height->setText("4.10");
    // While the box has the focus, text that is not the canonical form of its number is shown in
    // red. Leaving rewrites it, as "4.1" here.
    EXPECT_EQ(height->palette().color(QPalette::Text), QColor(Qt::red)) << "4.10 is not how 4.1 is written";
    Child<QLineEdit>("txtWidth")->setFocus();
    EXPECT_EQ(height->text(), "4.1");
    EXPECT_NE(height->palette().color(QPalette::Text), QColor(Qt::red));
    const struct {
        const char* box;
        const char* typed;
        const char* left;
    } cases[] = {
        {"txtHeight", "0", "4.125"},
        {"txtHeight", "-2", "4.125"},
        {"txtHeight", "0.5", "1"},
        // Rounded to three decimals, a half to the even digit; never cut off.
        {"txtHeight", "4.0625", "4.062"},
        {"txtHeight", "4.0629", "4.063"},
        {"txtRetX", "1.0625", "1.062"},
        {"txtRetX", "1.0629", "1.063"},
        {"txtRetX", "-1", "0"},           // a position is never negative
        {"txtHorzAdj", "-0.25", "-0.25"}, // an adjustment may be
    };
    for (const auto& c : cases) {
        Type(c.box, c.typed);
        EXPECT_EQ(Text(c.box), c.left) << c.box << " " << c.typed;
    }

    // Ticks mailing Auto, so the mailing boxes are recomputed each time width or height is left.
    // After 9.5 and 4.125, they read 4.25 and 2.062.
    ClickCheckBox("chkMail");
    ASSERT_TRUE(Child<QCheckBox>("chkMail")->isChecked());
    Type("txtWidth", "9.5");
    Type("txtHeight", "4.125");
    EXPECT_EQ(Text("txtMailX"), "4.25");
    EXPECT_EQ(Text("txtMailY"), "2.062");
    // While a narrow width is typed, the mailing address stays on the envelope.
    auto* width = Child<QLineEdit>("txtWidth");
    width->setFocus();
    width->selectAll();
    // keyClicks types one character at a time, "0", "0.", "0.6". The mailing X is recomputed while
    // the width is still focused, and 0.6/2 − 0.5 stays at 0.
    QTest::keyClicks(width, "0.6");
    EXPECT_EQ(Text("txtMailX"), "0") << "never left of the envelope";
    Child<QComboBox>("cboPrinters")->setFocus();
    // On leaving, the 0.6 width is raised to 1, the same floor seen for height.
    EXPECT_EQ(Text("txtWidth"), "1");
}

TEST_F(DefineScreenTest, EnvelopeAutoClearsTheAdjustments) {
    EnvelopeDefinition d = TestDefinition("COM-10", kDefaultPrinterChoice);
    d.PaperSize = 20;
    d.Orientation = 2;
    d.HorzAdj = 0.25f;
    d.VertAdj = 0.5f;
    d.EnvCustom = d.RetCustom = d.MailCustom = true;
    Save({d});
    Open();
    ASSERT_EQ(Text("txtHorzAdj"), "0.25");
    ASSERT_EQ(Text("txtVertAdj"), "0.5");
    // Ticking envelope Auto zeroes both adjustments. It also resets height and width to paper 20
    // in landscape, 4.125 by 9.5, and they are saved with EnvCustom false.
    ClickCheckBox("chkEnv");
    ASSERT_TRUE(Child<QCheckBox>("chkEnv")->isChecked());
    EXPECT_EQ(Text("txtHorzAdj"), "0");
    EXPECT_EQ(Text("txtVertAdj"), "0");
    EXPECT_EQ(Text("txtHeight"), "4.125") << "the paper's size, landscape";
    EXPECT_EQ(Text("txtWidth"), "9.5");
    screen->accept();
    const EnvelopeDefinition saved = Saved().Entry(1);
    EXPECT_FALSE(saved.EnvCustom);
    EXPECT_EQ(saved.HorzAdj, 0.0f);
    EXPECT_EQ(saved.VertAdj, 0.0f);
}

TEST_F(DefineScreenTest, AddRenameAndDelete) {
    EnvelopeDefinition d = TestDefinition("COM-10", kDefaultPrinterChoice);
    d.PaperSize = 20;
    d.Orientation = 2;
    d.RetX = 0.5f;
    d.EnvCustom = d.RetCustom = d.MailCustom = true;
    Save({d});
    Open();
    {
        // The lambda fills in and confirms the dialog that the Insert key opens. The braces keep
        // this ModalScreen to that one key press.
        ModalScreen name([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Add New Envelope Definition");
            auto* box = dialog->findChild<QLineEdit*>("txtNewName");
            EXPECT_EQ(box->text(), "COM-10");
            EXPECT_EQ(box->maxLength(), 30);
            // The surrounding spaces are typed on purpose: the list then shows "Window Envelope"
            // without them.
            box->setText("  Window Envelope ");
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        QTest::keyClick(Child<QListWidget>("lstDefs"), Qt::Key_Insert);
    }
    EXPECT_EQ(Child<QListWidget>("lstDefs")->currentItem()->text(), "Window Envelope");
    // The added definition copies the selected one, including its 0.5 return X.
    EXPECT_EQ(Text("txtRetX"), "0.5") << "a copy of the selected definition";
    {
        ModalScreen name([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Rename Envelope Definition");
            dialog->findChild<QLineEdit*>("txtNewName")->setText("A Window");
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        QTest::keyClick(Child<QListWidget>("lstDefs"), Qt::Key_F2);
    }
    // Renamed to "A Window", it sorts ahead of "COM-10" and becomes item 0.
    EXPECT_EQ(Child<QListWidget>("lstDefs")->item(0)->text(), "A Window") << "sorted in its new place";

    // Answering No keeps both definitions. The confirmation is checked to have defaultButton 2.
    t.messages.Answer(MsgAnswer::No);
    QTest::keyClick(Child<QListWidget>("lstDefs"), Qt::Key_Delete);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].text, "Delete envelope definition named 'A Window'?");
    EXPECT_EQ(t.messages.shown()[0].title, "Confirm Delete");
    EXPECT_EQ(t.messages.shown()[0].defaultButton, 2);
    EXPECT_EQ(Child<QListWidget>("lstDefs")->count(), 2);
    // Each delete asks once, so one Yes is queued for every click. Two clicks empty the list and
    // enable auto-create again.
    for (int i = 0; i < 2; ++i) {
        t.messages.Answer(MsgAnswer::Yes);
        Child<QPushButton>("cmdList2")->click();
    }
    EXPECT_EQ(Child<QListWidget>("lstDefs")->count(), 0);
    EXPECT_TRUE(Child<QPushButton>("cmdAutoCreate")->isEnabled());
    screen->accept();
    // Accepting with no definitions left removes the file instead of writing an empty one.
    EXPECT_FALSE(QFile::exists(t.files.LocalDefinitionsFile())) << "no definition left, no file";
}

// The preview draws the paper white on the window's face: shown, a good part
// of it is white.
bool PreviewShown(QWidget* preview) {
    // grab renders the widget as it is on screen. Only pixels exactly white are counted.
    const QImage image = preview->grab().toImage();
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) white += image.pixelColor(x, y) == QColor(Qt::white);
    // More than a quarter must be white: a 200 by 100 preview needs more than 5000 white pixels.
    return white > image.width() * image.height() / 4;
}

TEST_F(DefineScreenTest, AMouseClickShowsTheDefinitionAndKeepsWhatIsTypedThen) {
    EnvelopeDefinition first = TestDefinition("A Window", kDefaultPrinterChoice);
    EnvelopeDefinition second = TestDefinition("B Plain", kDefaultPrinterChoice, 9);
    for (EnvelopeDefinition* d : {&first, &second}) {
        d->PaperSize = 20;
        d->Orientation = 2;
        d->EnvCustom = d->RetCustom = d->MailCustom = true;
    }
    second.RetX = 0.5f;
    Save({first, second});
    Open("A Window on [Windows Default Printer]");
    auto* list = Child<QListWidget>("lstDefs");
    auto* preview = Child<QWidget>("picSample");
    ASSERT_EQ(Text("txtWidth"), "9.5");
    ASSERT_TRUE(PreviewShown(preview));
    const auto click = [&](const QString& name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Clicks the viewport at the centre of the item's rectangle, so the selection changes
        // through mouse events rather than setCurrentItem.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    };
    const struct {
        QString name, width, retX;
    } shown[] = {{"B Plain", "9", "0.5"}, {"A Window", "9.5", "0.25"}, {"B Plain", "9", "0.5"}};
    for (const auto& e : shown) {
        click(e.name);
        EXPECT_EQ(list->currentItem()->text(), e.name);
        EXPECT_EQ(Text("txtWidth"), e.width) << e.name.toStdString();
        EXPECT_EQ(Text("txtRetX"), e.retX) << e.name.toStdString();
        EXPECT_TRUE(PreviewShown(preview)) << e.name.toStdString();
    }
    Type("txtRetX", "0.75");
    screen->accept();
    EXPECT_EQ(screen->ActiveDefName, "B Plain on [Windows Default Printer]");
    const EnvelopeDefinitions saved = Saved();
    // The 0.75 typed after the last click lands in B Plain, entry 2, and A Window keeps 0.25.
    EXPECT_FLOAT_EQ(saved.Entry(2).RetX, 0.75f);
    EXPECT_FLOAT_EQ(saved.Entry(1).RetX, 0.25f);
}

TEST_F(DefineScreenTest, DamagedDefinitionsOpenAndOnlyTheEditedOneChanges) {
    // The name carries control characters, and the numbers are NaN, 1e30 and −infinity.
    EnvelopeDefinition odd = TestDefinition(QString("Odd\x01\x7f"), "[Ask Each Time]");
    odd.EnvHeight = std::numeric_limits<float>::quiet_NaN();
    odd.EnvWidth = 1e30f;
    odd.MailX = -std::numeric_limits<float>::infinity();
    odd.EnvCustom = odd.RetCustom = odd.MailCustom = true;
    EnvelopeDefinition good = TestDefinition("Plain", "Gone Printer");
    Save({odd, good});
    const QByteArray before = [&] {
        QFile f(t.files.LocalDefinitionsFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Open("Odd on [Ask Each Time]");
    // The NaN height and the −infinity mailing X are both shown as 0, and the screen still opens.
    EXPECT_EQ(Text("txtHeight"), "0");
    EXPECT_EQ(Text("txtMailX"), "0");
    Type("txtHeight", "4");
    screen->accept();
    QFile after(t.files.LocalDefinitionsFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QByteArray written = after.readAll();
    // Records are fixed size: the file keeps its length, and everything after the first
    // kRecordSize bytes is byte for byte what was read.
    ASSERT_EQ(written.size(), before.size()) << "whole records";
    EXPECT_EQ(written.mid(EnvelopeDefinition::kRecordSize), before.mid(EnvelopeDefinition::kRecordSize))
        << "the definition not edited is written as it was";
    EXPECT_FLOAT_EQ(Saved().Entry(1).EnvHeight, 4.0f);
}

TEST_F(DefineScreenTest, CancelDropsEveryChange) {
    Save({TestDefinition("COM-10", kDefaultPrinterChoice)});
    Open();
    // Deletes the only definition, then rejects the screen.
    t.messages.Answer(MsgAnswer::Yes);
    Child<QPushButton>("cmdList2")->click();
    screen->reject();
    // Reject leaves ActiveDefName empty, and neither the list nor the file loses the deleted
    // definition.
    EXPECT_EQ(screen->ActiveDefName, "");
    EXPECT_EQ(definitions.Count(), 1) << "the list is read again";
    EXPECT_EQ(Saved().Count(), 1);
}

// Against the test cupsd's queues: "Envelopes" offers #10, "Büro-Laser" does not.
class DefineOnQueuesTest : public DefineScreenTest {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body. It comes before the base SetUp, so a skipped
        // test sets up nothing.
        if (!qEnvironmentVariableIsSet("TOLVANE_TEST_CUPS")) GTEST_SKIP() << "no private cupsd";
        DefineScreenTest::SetUp();
        // Points the services at this fixture's own CupsPrinters member, which lives as long as
        // the test does.
        t.services.printers = &cups;
    }
    // A landscape #10 definition on the queue prints its test envelope; the
    // file the queue wrote, once it is there.
    QString PrintTestEnvelope(const QString& queue, const char* file) {
        EnvelopeDefinition d = TestDefinition("COM-10", queue);
        d.PaperSize = 20;
        d.Orientation = 2;
        d.EnvCustom = d.RetCustom = d.MailCustom = true;
        Save({d});
        const QString output = qEnvironmentVariable("TOLVANE_TEST_CUPS_OUT") + "/" + file;
        // Removes any earlier output, so an old file cannot end the wait below.
        QFile::remove(output);
        Open();
        Child<QPushButton>("cmdTest")->click();
        EXPECT_TRUE(t.messages.shown().empty());
        // Polls every 50 ms for up to 20 seconds until ReadPdf finds pages. On timeout the path is
        // returned anyway, and the callers' page-count checks then fail.
        QDeadlineTimer deadline(20000);
        while (ReadPdf(output).empty() && !deadline.hasExpired()) QThread::msleep(50);
        return output;
    }
    platform::CupsPrinters cups;
};

TEST_F(DefineOnQueuesTest, PaperListsComeFromTheQueue) {
    EnvelopeDefinition envelopes = TestDefinition("COM-10", "Envelopes");
    envelopes.PaperSize = 20;
    envelopes.PaperSource = 5;
    envelopes.Orientation = 2;
    envelopes.EnvCustom = true;
    EnvelopeDefinition office = TestDefinition("Office", QString::fromUtf8("B\u00fcro-Laser"));
    office.PaperSize = 20;
    office.PaperSizeText = "[020] Envelope #10";
    office.EnvCustom = office.RetCustom = office.MailCustom = true;
    Save({envelopes, office});
    Open("COM-10 on Envelopes");
    auto* size = Child<QComboBox>("cboSize");
    QStringList sizes;
    for (int i = 0; i < size->count(); ++i) sizes << size->itemText(i);
    // The sizes come from the "Envelopes" queue rather than the built-in list, and each carries
    // its number in brackets.
    EXPECT_EQ(sizes, (QStringList{"[001] US Letter", "[020] Envelope #10", "[027] Envelope DL", "[028] Envelope C5",
                                  "[037] Envelope Monarch"}));
    EXPECT_EQ(size->currentText(), "[020] Envelope #10");
    EXPECT_EQ(Child<QComboBox>("cboSource")->currentText(), "[005] Envelope Feeder");
    // A zero height falls back to the queue's #10 in landscape, 4.125.
    Type("txtHeight", "0");
    EXPECT_EQ(Text("txtHeight"), "4.125") << "the queue's #10, landscape";

    // Another printer with the same paper keeps it; one without takes its own.
    auto* printers = Child<QComboBox>("cboPrinters");
    // click() toggles envelope Auto on, since the definition was saved with EnvCustom set. Auto
    // makes the size boxes follow the paper.
    Child<QCheckBox>("chkEnv")->click();
    printers->setCurrentIndex(printers->findText("[Windows Default Printer]"));
    // The default printer also has paper 20, so it is kept, under the wording of that printer's
    // own list.
    EXPECT_EQ(size->currentText(), "[020] Envelope #10, 4 1/8 X 9 1/2 in.");
    printers->setCurrentIndex(printers->findText(QString::fromUtf8("B\u00fcro-Laser")));
    // Büro-Laser has no #10, so it takes its own Letter. With Auto on, the envelope reads 11 by
    // 8.5 in landscape.
    EXPECT_EQ(size->currentText(), "[001] Letter") << "the queue's own paper";
    EXPECT_EQ(Text("txtWidth"), "11") << "the envelope on Auto follows the paper, landscape";
    EXPECT_EQ(Text("txtHeight"), "8.5");
    printers->setCurrentIndex(printers->findText("Envelopes"));

    Select("Office");
    // Office sits on Büro-Laser, whose list has no #10, so nothing is selected. Accepting still
    // saves the stored paper number and text unchanged.
    EXPECT_EQ(size->currentIndex(), -1) << "the queue has no #10";
    screen->accept();
    const EnvelopeDefinition saved = Saved().Entry(2);
    EXPECT_EQ(saved.PaperSize, 20);
    EXPECT_EQ(saved.PaperSizeText, "[020] Envelope #10");
}

TEST_F(DefineOnQueuesTest, EverySourceListOffersTheDriverDefault) {
    EnvelopeDefinition envelopes = TestDefinition("COM-10", "Envelopes");
    envelopes.PaperSize = 20;
    envelopes.PaperSource = 5;
    envelopes.Orientation = 2;
    envelopes.EnvCustom = envelopes.RetCustom = envelopes.MailCustom = true;
    Save({envelopes});
    Open("COM-10 on Envelopes");
    auto* source = Child<QComboBox>("cboSource");
    const auto entries = [source] {
        QStringList texts;
        for (int i = 0; i < source->count(); ++i) texts << source->itemText(i);
        return texts;
    };
    // The driver default comes first, then only the sources the queue offers.
    EXPECT_EQ(entries(), (QStringList{"[000] Use Driver Default", "[001] Upper Tray", "[002] Lower Tray",
                                      "[004] Manual Feed", "[005] Envelope Feeder", "[007] Automatically Select"}));
    EXPECT_TRUE(source->isEnabled());
    source->setCurrentIndex(0);

    // "Sheets" has no source option: the list offers the default alone.
    auto* printers = Child<QComboBox>("cboPrinters");
    // On "Sheets" the list is reduced to the default, disabled, and the definition is saved with
    // source 0 and its text.
    printers->setCurrentIndex(printers->findText("Sheets"));
    EXPECT_EQ(entries(), QStringList{"[000] Use Driver Default"});
    EXPECT_EQ(source->currentText(), "[000] Use Driver Default");
    EXPECT_FALSE(source->isEnabled());
    screen->accept();
    const EnvelopeDefinition saved = Saved().Entry(1);
    EXPECT_EQ(saved.Printer, "Sheets");
    EXPECT_EQ(saved.PaperSource, 0);
    EXPECT_EQ(saved.PaperSourceText, "[000] Use Driver Default");
}

TEST_F(DefineOnQueuesTest, TheTestEnvelopeCarriesARulerFromThePapersEdge) {
    const QString output = PrintTestEnvelope("Envelopes", "envelopes.pdf");
    const auto pages = ReadPdf(output);
    ASSERT_EQ(pages.size(), 1u);
    // PDF units are points: 9.5 × 72 = 684 points wide, the landscape #10.
    EXPECT_NEAR(pages[0].width / 72, 9.5, 0.01);
    std::vector<double> inches;
    for (const Word& w : pages[0].words)
        if (w.yMax / 72 < 0.3) inches.push_back(w.xMin / 72); // the numbers along the top edge
    ASSERT_EQ(inches.size(), 9u);
    // Nine numbers, the i-th at i + 1 inches (plus 0.03) from the paper's left edge.
    for (size_t i = 0; i < inches.size(); ++i) EXPECT_NEAR(inches[i], double(i + 1) + 0.03, 0.01) << i;
    EXPECT_NE(FindWord(pages[0], "SAMPLE"), nullptr);

    // Named on the queue as what it is, apart from the office's envelopes.
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Envelopes", 0, CUPS_WHICHJOBS_ALL);
    // The job with the highest id on the queue is taken as the one just printed, and its title is
    // read.
    int newest = -1;
    QString title;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > newest) {
            newest = jobs[i].id;
            title = QString::fromUtf8(jobs[i].title);
        }
    cupsFreeJobs(count, jobs);
    EXPECT_EQ(title, "Tolvane Test Envelope");
}

// The test envelope on "Sheets" shows, as a thin dashed line, where the
// printable area of its #10 paper ends: half an inch from the short edges.
TEST_F(DefineOnQueuesTest, TheTestEnvelopeShowsThePrintableArea) {
    const QString output = PrintTestEnvelope("Sheets", "sheets.pdf");
    ASSERT_EQ(ReadPdf(output).size(), 1u);
    QTemporaryDir dir;
    QProcess render;
    // Renders at 100 dpi in grey to a single image, written as page.pgm in the temporary folder.
    render.start("pdftoppm", {"-r", "100", "-gray", "-singlefile", output, dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(dir.filePath("page.pgm"));
    // At 100 dpi, 9.5 inches gives 950 pixels, and 4.125 inches gives 412.5, which is allowed to
    // round either way.
    ASSERT_EQ(page.width(), 950) << "the landscape #10 page at 100 dpi";
    ASSERT_NEAR(page.height(), 413, 1);
    // Dark and light runs down a column below the return address: a dashed
    // line has many, no line none.
    const auto changes = [&page](int x) {
        // Scans three neighbouring columns, so a line one pixel off still counts, and keeps the
        // largest number of dark/light changes.
        int most = 0;
        for (int column = x - 1; column <= x + 1; ++column) {
            int count = 0;
            bool dark = false;
            // Rows 120 to 369 lie below the return address. A pixel counts as dark under grey 200,
            // and a dark first row counts as one change.
            for (int y = 120; y < 370; ++y) {
                const bool now = qGray(page.pixel(column, y)) < 200;
                count += now != dark;
                dark = now;
            }
            most = std::max(most, count);
        }
        return most;
    };
    // Column 50 is 0.5 inch from the left edge. Column 899 is 50 pixels in from the last column,
    // 949.
    EXPECT_GT(changes(50), 20) << "the dashed line half an inch from the left edge";
    EXPECT_GT(changes(899), 20) << "and from the right edge";
    // Columns six pixels to either side must be blank, which holds the line to a few pixels in
    // width and in place.
    EXPECT_EQ(changes(44), 0);
    EXPECT_EQ(changes(56), 0);
}

} // namespace
