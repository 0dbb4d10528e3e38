// "Intelligent Mail Barcode Settings" and the barcode kind, headless through
// their widgets.
#include "envelope/MainWindowFixture.h"
#include "envelope/screens/frmImbSetup.h"
#include "support/ModalScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::MsgAnswer;
using platform::MsgIcon;

// Adds helpers that drive the screens through real key and mouse events, so the boxes' input
// filtering and the buttons' toggle handlers run as they do for a user.
class ImbSetupTest : public MainWindowTest {
protected:
    // Selects everything and deletes it before typing, so the box ends with only what the typed
    // keys leave. An empty text just clears the box.
    static void Retype(QWidget* screen, const char* box, const QString& text) {
        auto* edit = Child<QLineEdit>(screen, box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // On a check box or option button, its indicator at the left; a stretched
    // one's centre may lie beyond its caption.
    static void Click(QWidget* screen, const char* name) {
        // Any QAbstractButton is accepted, so push buttons such as cmdOK go through the same
        // helper as the check and option buttons.
        auto* button = Child<QAbstractButton>(screen, name);
        const bool checkable = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          checkable ? QPoint(6, button->height() / 2) : button->rect().center());
    }
};

// The label a form shows beside a box.
QString LabelOf(QWidget* screen, const char* box) {
    // Takes the first form layout under the screen and the widget with the box's object name.
    // Returns an empty string when the form has no QLabel for that field.
    auto* form = screen->findChild<QFormLayout*>();
    auto* label = qobject_cast<QLabel*>(form->labelForField(screen->findChild<QWidget*>(box)));
    return label ? label->text() : QString();
}

} // namespace

TEST_F(ImbSetupTest, ShowsTheSettingsWithTheirCaptions) {
    // Barcode ID, service type, Mailer ID and serial, in that order, with both flags off: a fixed
    // serial and no digits under the bars.
    ImbSettings imb{{"01", "234", "567094", "987654321"}, false, false};
    frmImbSetup screen(imb, t.services);
    EXPECT_EQ(screen.windowTitle(), "Intelligent Mail Barcode Settings");
    EXPECT_EQ(LabelOf(&screen, "txtBarcodeId"), "&Barcode ID:");
    EXPECT_EQ(LabelOf(&screen, "txtServiceType"), "&Service Type ID:");
    EXPECT_EQ(LabelOf(&screen, "txtMailerId"), "&Mailer ID:");
    EXPECT_EQ(Child<QRadioButton>(&screen, "optFixed")->text(), "&Fixed Serial Number:");
    EXPECT_EQ(Child<QRadioButton>(&screen, "optCounter")->text(),
              "&Counter: Next Number for Each Envelope Printed");
    EXPECT_EQ(Child<QLabel>(&screen, "lblCounter")->text(),
              "The counter is kept in the database folder and shared by every workstation.");
    EXPECT_EQ(Child<QCheckBox>(&screen, "chkHumanReadable")->text(), "Print the &Digits Under the Barcode");
    EXPECT_FALSE(Child<QCheckBox>(&screen, "chkHumanReadable")->isChecked()) << "off by default";
    EXPECT_EQ(Child<QLineEdit>(&screen, "txtMailerId")->text(), "567094");
    EXPECT_TRUE(Child<QRadioButton>(&screen, "optFixed")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(&screen, "txtSerial")->isEnabled());

    // Shown first so the buttons are laid out and Click's coordinates land on them.
    screen.show();
    Click(&screen, "optCounter");
    EXPECT_FALSE(Child<QLineEdit>(&screen, "txtSerial")->isEnabled()) << "the counter gives the number";
    // Letters never reach the boxes.
    Retype(&screen, "txtServiceType", "2a4");
    // Only the typed digits are kept, in order: 2a4 becomes 24.
    EXPECT_EQ(Child<QLineEdit>(&screen, "txtServiceType")->text(), "24");
}

// Each wrong value is named, its box gets the focus, and nothing is kept.
TEST_F(ImbSetupTest, OkRefusesWhatCannotBePrinted) {
    // Each case changes one box of otherwise valid settings. The cases are a single digit, a
    // second digit of 5, two digits, seven digits, an eight-digit serial beside a six-digit Mailer
    // ID, and an empty Mailer ID with the counter chosen, which the counter does not excuse.
    const struct {
        const char* box;
        const char* typed;
        bool counter;
        const char* message;
    } cases[] = {
        {"txtBarcodeId", "0", false, "The Barcode ID must be two digits."},
        {"txtBarcodeId", "05", false, "The second digit of the Barcode ID must be 0 to 4."},
        {"txtServiceType", "23", false, "The Service Type ID must be three digits."},
        {"txtMailerId", "5670945", false, "The Mailer ID must be six or nine digits."},
        {"txtSerial", "98765432", false, "With a six-digit Mailer ID the serial number must be nine digits."},
        {"txtMailerId", "", true, "The Mailer ID must be six or nine digits."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy and screen per case, so a refusal in one case cannot carry into the next.
        const ImbSettings before{{"01", "234", "567094", "987654321"}, false, false};
        ImbSettings imb = before;
        frmImbSetup screen(imb, t.services);
        screen.show();
        // The window must be active for the focus moved to the wrong box to show in
        // QApplication::focusWidget.
        QApplication::setActiveWindow(&screen);
        Retype(&screen, c.box, c.typed);
        if (c.counter) Click(&screen, "optCounter");
        // The answer is queued before OK is clicked, so the message box the click raises gets its
        // reply and the test does not wait on it.
        t.messages.Answer(MsgAnswer::Ok);
        Click(&screen, "cmdOK");
        ASSERT_EQ(t.messages.shown().size(), 1u);
        EXPECT_EQ(t.messages.shown()[0],
                  platform::MakeMessage("Intelligent Mail Barcode Settings", c.message, MsgIcon::Exclamation));
        // Cleared so the next case's message count starts at zero.
        t.messages.clear();
        EXPECT_TRUE(screen.isVisible()) << "the screen stays open";
        EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&screen, c.box));
        // The settings passed in are left exactly as they were.
        EXPECT_EQ(imb, before);
    }
}

TEST_F(ImbSetupTest, OkKeepsTheSettingsAndTheMainWindowUsesThem) {
    auto w = Open();
    // Runs on the settings screen once the menu action below opens it modally. It types new
    // values, picks the counter and the digits, and accepts.
    ModalScreen act([&](QWidget* screen) {
        Retype(screen, "txtBarcodeId", "00");
        Retype(screen, "txtServiceType", "270");
        Retype(screen, "txtMailerId", "901234567");
        Click(screen, "optCounter");
        Click(screen, "chkHumanReadable");
        Click(screen, "cmdOK");
    });
    w->findChild<QAction*>("mnuImbSettings")->trigger();
    // With the counter chosen the serial is empty, and both flags are now on.
    EXPECT_EQ(w->composer().Imb(), (ImbSettings{{"00", "270", "901234567", ""}, true, true}));

    EXPECT_EQ(w->findChild<QAction*>("mnuImbSettings")->text(), "&Intelligent Mail Barcode Settings");
    auto* postnet = w->findChild<QAction*>("mnuBarKind0");
    auto* intelligent = w->findChild<QAction*>("mnuBarKind1");
    auto* none = w->findChild<QAction*>("mnuBarKind2");
    EXPECT_EQ(postnet->text(), "&POSTNET");
    EXPECT_EQ(intelligent->text(), "&Intelligent Mail");
    EXPECT_EQ(none->text(), "N&o Barcode");
    // The three kind items behave as one exclusive group, and POSTNET is checked when no kind has
    // been chosen.
    EXPECT_TRUE(postnet->isChecked()) << "POSTNET unless chosen";
    intelligent->trigger();
    EXPECT_EQ(w->composer().Kind(), BarcodeKind::IntelligentMail);
    EXPECT_TRUE(intelligent->isChecked());
    EXPECT_FALSE(postnet->isChecked());
    none->trigger();
    EXPECT_EQ(w->composer().Kind(), BarcodeKind::None);
    // Intelligent Mail is chosen last so it is the kind written at close.
    intelligent->trigger();

    // Remembered at close, restored at the next start.
    w->close();
    // The window is closed, which writes the settings, and destroyed before the settings are
    // reloaded, so the second window reads only what was saved.
    w.reset();
    t.RestartSettings();
    // The kind is stored as its menu index, so 1 stands for Intelligent Mail.
    EXPECT_EQ(t.settings->ReadSetting("Default", "BarCodeKind"), "1");
    EXPECT_EQ(t.settings->ReadSetting("IMb", "MailerID"), "901234567");
    auto again = Open();
    EXPECT_EQ(again->composer().Kind(), BarcodeKind::IntelligentMail);
    EXPECT_TRUE(again->findChild<QAction*>("mnuBarKind1")->isChecked());
    EXPECT_EQ(again->composer().Imb(), (ImbSettings{{"00", "270", "901234567", ""}, true, true}));
}
