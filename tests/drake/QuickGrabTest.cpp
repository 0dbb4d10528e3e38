// Quick Grab against real X11 windows on the test X server: Drake's window
// found by its title, the messages, the picking screen for a partnership and
// its K-1 partners, and the grab as one undoable edit of the address box.
#include "drake/DrakeFixtures.h"
#include "drake/PrintFileText.h"
#include "drake/QuickGrab.h"
#include "drake/screens/DrakeQuickGrab.h"
#include "envelope/MainWindowFixture.h"
#include "platform/linux/XcbWindowTitles.h"
#include "support/ModalScreen.h"

#include <QDeadlineTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstring>

using platform::Message;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const char* const kDrake2024 = "Drake 2024 - Smith, John (123456789) - Edit";

// Top-level windows of their own connection to the X server; they go when it closes.
class X11Windows {
public:
    // Each fixture opens its own client connection, using the display named by DISPLAY because no
    // name is passed. The windows it creates belong to that client, so the server destroys them
    // once the destructor disconnects. SetUp waits for that to happen.
    X11Windows() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~X11Windows() { xcb_disconnect(m_c); }
    // xcb_connect returns a connection object even when connecting fails, so the error flag is the
    // only way to tell whether the server was reached.
    bool Connected() const { return !xcb_connection_has_error(m_c); }
    // Creates a 100x50 window at the origin of the first screen's root. With utf8Name it sets
    // _NET_WM_NAME typed UTF8_STRING. Otherwise it sets only the older WM_NAME typed STRING, which
    // the listing test uses to check the fallback. With mapped false the window stays unmapped.
    void Add(const QByteArray& title, bool mapped = true, bool utf8Name = true) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (utf8Name)
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                                uint32_t(title.size()), title.constData());
        else
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                uint32_t(title.size()), title.constData());
        if (mapped) xcb_map_window(m_c, w);
        // The title reader uses a connection of its own, so this round trip makes the server
        // handle the create, property and map requests before a test lists titles.
        xcb_aux_sync();
    }

private:
    // Interns with only_if_exists 0, so a missing atom is created. A failed reply gives
    // XCB_ATOM_NONE. The reply is allocated by xcb and freed here.
    xcb_atom_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }
    // GetInputFocus has a reply, and waiting for it means every earlier request on this connection
    // has been processed. The reply itself is discarded.
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
    xcb_connection_t* m_c;
};

// Joins the main window test base with this fixture's own X windows, a title reader, and a test
// drive for tax year 2024 that is mounted as C:.
class QuickGrabTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Skips rather than fails when no X server is available.
        if (!qEnvironmentVariableIsSet("DISPLAY")) GTEST_SKIP() << "needs the test X server";
        MainWindowTest::SetUp();
        ASSERT_TRUE(windows.Connected());
        t.drives->SetDrive('C', drive.Root());
        // The X server drops an ended test's windows only once it notices
        // that client gone: wait until no Drake window of an earlier test is left.
        QDeadlineTimer deadline(5000);
        while (LeftoverDrakeWindow() && !deadline.hasExpired()) QThread::msleep(20);
        // The wait polls every 20 ms for up to 5 seconds. After that a leftover window fails the
        // test and lists the titles, because the grab works from whatever top-level titles are
        // listed.
        ASSERT_FALSE(LeftoverDrakeWindow())
            << "a Drake window of another test is still open: "
            << titles.TopLevelTitles().value_or(QStringList()).join(" | ").toStdString();
    }
    // An unreadable title list counts as nothing left over. Otherwise any title containing
    // "drake", in any case, counts as a leftover.
    bool LeftoverDrakeWindow() {
        const auto listed = titles.TopLevelTitles();
        return listed && listed->filter("drake", Qt::CaseInsensitive).size() > 0;
    }
    // Runs the grab with year argument 2024 and the fixture's title reader. The refusal test shows
    // that a 2025 window is turned away with a message naming 2024 as the newest supported year.
    QString Grab(MainSettings& settings) {
        return RunQuickGrab({t.services, settings, 2024, nullptr, &titles, nullptr});
    }
    // In these folder patterns '#' takes the two-digit year: for 2024, "C:\\DRAKE#\\FT" becomes
    // C:\DRAKE24\FT, as the encrypted e-file message shows. DrakeYear starts at "2020" so tests
    // can see whether a grab overwrote it.
    MainSettings Settings() {
        MainSettings s;
        s.DrakePFDir = "C:\\DRAKE#\\PF";
        s.DrakeFTDir = "C:\\DRAKE#\\FT";
        s.DrakeYear = "2020";
        return s;
    }
    // An e-file of the client in its folder below DT; Drake's FT folder is not needed for it.
    void WriteEfile(int year, const QByteArray& bytes, const QString& type = "I") {
        const QString name = drake::PrintFileNameFromTin("123456789", year);
        const QString yy = QString::number(year % 100);
        drive.Write(QString("DRAKE%1/DT/9/%2/%2.E%3%4").arg(yy, name, type, yy.right(1)), bytes);
    }
    void WriteEfile(int year, const fixtures::EfileFields& fields, const QString& type = "I") {
        WriteEfile(year, fixtures::Efile(fields), type);
    }
    // Builds a 1065 return with a US address group and two K-1 forms. Each K-1 names partner n at
    // 1 A ST, AUSTIN. Lines end in CRLF, and the Set lines are tab-indented between their group or
    // form markers.
    static fixtures::EfileFields Partnership() {
        fixtures::EfileFields f;
        f.kind = "1065";
        f.name = "SMITH PARTNERS";
        f.filerGroup = "AddGroup USAddress\r\n\tSet AddressLine1Txt=12 ELM ST\r\n\tSet CityNm=SPRINGFIELD\r\n\tSet "
                       "StateAbbreviationCd=IL\r\n\tSet ZIPCd=627011234\r\nEndGroup USAddress\r\n";
        for (int n = 1; n <= 2; ++n) {
            // The three-digit zero padding turns n=1 into "001", which gives the form name
            // "1065K_1001".
            const QString form = QString("1065K_1%1").arg(n, 3, 10, QChar('0'));
            f.forms += "AddForm " + form + "\r\nAddGroup PartnerName\r\n\tSet BusinessNameLine1Txt=PARTNER " +
                       QString::number(n) + "\r\n\tSet AddressLine1Txt=1 A ST\r\n\tSet CityNm=AUSTIN\r\nEndForm " +
                       form + "\r\n";
        }
        return f;
    }

    X11Windows windows;
    platform::XcbWindowTitles titles;
    fixtures::DrakeDrive drive{2024};
};

// The accepted pattern has the name at the very start in any case, a space, a four-digit year, and
// a nine-digit TID in parentheses. A year of 0 and an empty tid in the table stand for a title
// that was refused.
TEST(DrakeWindowTitle, PatternAndParts) {
    const struct {
        const char* title;
        int year;
        const char* tid;
    } cases[] = {
        {kDrake2024, 2024, "123456789"},
        {"drake 2019 (987654321)", 2019, "987654321"},
        {"DRAKE 2024 (1234567)", 0, ""},            // seven digits
        {"Drake2024 (123456789)", 0, ""},           // no space
        {"The Drake 2024 (123456789)", 0, ""},      // must begin the title
        {"DRAKE 24 (123456789)", 0, ""},            // two-digit year
    };
    for (const auto& c : cases) {
        const auto window = drake::DrakeWindowFromTitle(c.title);
        // Mapping a missing result to 0 and an empty string lets one table hold both accepted and
        // refused titles.
        EXPECT_EQ(window ? window->year : 0, c.year) << c.title;
        EXPECT_EQ(window ? window->tid : QString(), c.tid) << c.title;
    }
    // The TID is grouped 3-2-4 with dashes.
    EXPECT_EQ(drake::FormattedTid("123456789"), "123-45-6789");
}

TEST_F(QuickGrabTest, ListsTitledWindowsHiddenOnesIncludedTopFirst) {
    windows.Add("DRAKE 2024 (1234567)");
    windows.Add("Hidden window", false);
    windows.Add("Old-style name", true, false);
    const auto listed = titles.TopLevelTitles();
    ASSERT_TRUE(listed);
    const int old = int(listed->indexOf("Old-style name")), hidden = int(listed->indexOf("Hidden window")),
              seven = int(listed->indexOf("DRAKE 2024 (1234567)"));
    ASSERT_GE(seven, 0);
    ASSERT_GE(hidden, 0) << "unmapped windows count";
    ASSERT_GE(old, 0) << "WM_NAME when there is no _NET_WM_NAME";
    // The WM_NAME window was added after the seven-digit one, so a lower index means that newer
    // windows come first in the list.
    EXPECT_LT(old, seven) << "the newest window is on top";

    // A display with no server gives an empty optional, not an empty list.
    EXPECT_FALSE(platform::XcbWindowTitles(":999").TopLevelTitles()) << "no X server: no list";
}

TEST_F(QuickGrabTest, NoDrakeWindowAndNewerDrakeAreReported) {
    MainSettings s = Settings();
    // A title with only seven digits is not recognised, so no client file is found.
    windows.Add("DRAKE 2024 (1234567)");
    // The queued Ok answers the error box that the grab shows.
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(Grab(s), "");
    EXPECT_EQ(t.messages.shown().back(),
              (Message{"Unable to detect any client files currently open in Drake.\r\n\r\nA Drake client file "
                       "must be open in Edit, View, or Print mode\r\nin order to Quick Grab the address.",
                       "Quick Grab Error", MsgButtons::Ok}));

    // Unmapped windows are listed too, so this hidden 2025 window is found even though it is never
    // shown.
    windows.Add("Drake 2025 - Doe, Jane (987654321) - Edit", false);
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(Grab(s), "");
    EXPECT_EQ(t.messages.shown().back(),
              (Message{"You are trying to retrieve a Drake 2025 address but this version of Tolvane only "
                       "supports Drake 2024 and earlier.\r\n\r\nPlease update Tolvane and try again.",
                       "Quick Grab Error", MsgButtons::Ok, MsgIcon::Error}));
    EXPECT_EQ(s.DrakeYear, "2020") << "the year stays";

    // With NoDrake set, no answer is queued and none is needed, because the grab returns empty
    // without showing a message.
    s.NoDrake = true;
    EXPECT_EQ(Grab(s), "") << "no message with Drake features off";
}

// From 2016 on, files that hold their plain-text marker are read without
// Drake's library; when only encrypted ones were found, the message says so.
TEST(GrabCandidates, PlainFilesNeedNoLibraryAndSkippedOnesAreNamed) {
    const QString name = drake::PrintFileNameFromTin("123456789", 2022);
    // The address read back is the first three bill fields joined with CRLF. The preparer field is
    // not part of it.
    const QByteArray printFile =
        fixtures::PrintFileHead("SMITH JOHN") + fixtures::BillMarker(2022) +
        fixtures::BillFields({"JOHN SMITH", "12 ELM ST", "SPRINGFIELD IL 62701", "Preparer"}, 2022) +
        "Invoice Date: SUMMARY";
    fixtures::DrakeDrive plain(2022);
    plain.Write("DRAKE22/PF/" + name + ".I00", printFile);
    drake::GrabSearch search = drake::GrabCandidates(plain.Access(), "123456789");
    ASSERT_EQ(search.candidates.size(), 1u);
    EXPECT_EQ(search.candidates[0].address, "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD IL 62701");
    EXPECT_EQ(search.skipped.count, 0);
    // No FT folder was made, which shows the plain print file was read without the library.
    EXPECT_FALSE(QFileInfo::exists(plain.Root() + "/DRAKE22/FT"));

    // Both the .EF2 e-file and the print file are unreadable here, so the message counts 2 skipped
    // files in the plural.
    fixtures::DrakeDrive locked(2022);
    locked.Write("DRAKE22/DT/9/" + name + "/" + name + ".EF2", "scrambled e-file");
    const QString lockedPrintFile = locked.Write("DRAKE22/PF/" + name + ".I00", "scrambled print file");
    search = drake::GrabCandidates(locked.Access(), "123456789");
    EXPECT_TRUE(search.candidates.empty());
    EXPECT_FALSE(search.silent);
    EXPECT_EQ(drake::NoGrabAddressMessage(2022, "123456789", search.skipped),
              (Message{"No Drake 2022 address information was found for 123456789.\r\n\r\n2 encrypted files "
                       "were skipped: Drake's library DRKENCLIB.DLL was not found in C:\\DRAKE22\\FT.",
                       "Quick Grab Error", MsgButtons::Ok}));

    // Without a print-file folder the grab ends silently only when nothing was passed over.
    QFile::remove(lockedPrintFile);
    // Once the print file and its folder are removed, the e-file alone still counts as skipped.
    // That keeps the search from ending silently.
    QDir(locked.Root() + "/DRAKE22/PF").removeRecursively();
    search = drake::GrabCandidates(locked.Access(), "123456789");
    EXPECT_FALSE(search.silent);
    EXPECT_EQ(search.skipped.count, 1);
}

TEST_F(QuickGrabTest, AnEncryptedEfileWithoutDrakesLibraryIsNamed) {
    WriteEfile(2024, QByteArray("scrambled e-file"));
    windows.Add(kDrake2024);
    MainSettings s = Settings();
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(Grab(s), "");
    // Exactly one message appears, worded in the singular, with the FT folder filled in from the
    // '#' pattern as DRAKE24.
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown().back(),
              (Message{"No Drake 2024 address information was found for 123456789.\r\n\r\n1 encrypted file "
                       "was skipped: Drake's library DRKENCLIB.DLL was not found in C:\\DRAKE24\\FT.",
                       "Quick Grab Error", MsgButtons::Ok}));
}

TEST_F(QuickGrabTest, APartnershipWithTwoPartnersOffersThreeAddresses) {
    WriteEfile(2024, Partnership(), "P");
    windows.Add(kDrake2024);
    MainSettings s = Settings();
    QStringList lines;
    QString caption, label;
    // ModalScreen runs this callback on the picking screen when it opens. The callback records the
    // caption and the rows, picks row 2 (the second partner), and presses OK.
    ModalScreen pick([&](QWidget* screen) {
        caption = screen->windowTitle();
        auto* list = screen->findChild<QListWidget*>("lstAddresses");
        for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
        list->setCurrentRow(2);
        screen->findChild<QPushButton*>("cmdOK")->click();
    });
    const QString grabbed = Grab(s);
    EXPECT_EQ(caption, "TID: 123-45-6789 -- Multiple Addresses Found");
    ASSERT_EQ(lines.size(), 3);
    // Row 0 is the partnership's own address without the "K1: " prefix. Rows 1 and 2 are the
    // partners, in form order.
    EXPECT_FALSE(lines[0].startsWith("K1: "));
    EXPECT_TRUE(lines[0].contains(" - 12 ELM ST - ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("K1: PARTNER 1 - ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("K1: PARTNER 2 - ")) << lines[2].toStdString();
    EXPECT_TRUE(grabbed.startsWith("PARTNER 2\r\n1 A ST\r\nAUSTIN")) << grabbed.toStdString();
    // A successful grab sets DrakeYear to the window's year. The refused grab earlier left it
    // unchanged.
    EXPECT_EQ(s.DrakeYear, "2024") << "the year follows Drake's window";
}

TEST_F(QuickGrabTest, TaxYear2023WithoutEfileSearchesNoPrintFiles) {
    fixtures::DrakeDrive drive2023(2023);
    // The 2023 drive replaces the fixture's drive as C:. Its print-file folder exists but is
    // empty, and no e-file is written.
    t.drives->SetDrive('C', drive2023.Root());
    QDir().mkpath(drive2023.Root() + "/DRAKE23/PF");
    windows.Add("Drake 2023 - Smith, John (123456789) - View");
    MainSettings s = Settings();
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(Grab(s), "");
    ASSERT_FALSE(t.messages.shown().empty());
    EXPECT_EQ(t.messages.shown().back().text,
              "No Drake 2023 address information was found for 123456789.\r\n\r\nPlease calculate the "
              "return in Drake 2023 and try again.");
    EXPECT_EQ(t.messages.shown().back(),
              (Message{"No Drake 2023 address information was found for 123456789.\r\n\r\nPlease calculate the "
                       "return in Drake 2023 and try again.",
                       "Quick Grab Error", MsgButtons::Ok}));

    // Before 2023 a missing print-file folder ends the grab without a word.
    windows.Add("Drake 2021 - Smith, John (123456789) - View");
    EXPECT_EQ(Grab(s), "");
    // The count is still 1, so the 2021 grab added no message of its own.
    EXPECT_EQ(t.messages.shown().size(), 1u);
}

TEST_F(QuickGrabTest, OneAddressFillsTheMailingBoxAndCtrlZTakesItBack) {
    WriteEfile(2024, fixtures::EfileFields{});
    windows.Add(kDrake2024);
    auto w = Open();
    // The grab runs through the window's own settings, so the folder patterns are set there.
    mainSettings.DrakePFDir = "C:\\DRAKE#\\PF";
    mainSettings.DrakeFTDir = "C:\\DRAKE#\\FT";
    // The seam keeps the real grab but passes the window as the parent.
    w->seams.quickGrab = [&] {
        return RunQuickGrab({t.services, mainSettings, 2024, nullptr, &titles, w.get()});
    };
    auto* mail = Child<QPlainTextEdit>(w.get(), "txtAddr2");
    // Existing text gives the undo something to return to.
    mail->setPlainText("old");
    Child<QPushButton>(w.get(), "cmdDrakeZap2")->click();
    // QPlainTextEdit returns lines split by \n, even though the grabbed text used CRLF.
    EXPECT_TRUE(mail->toPlainText().startsWith("JOHN SMITH\n12 ELM ST")) << mail->toPlainText().toStdString();
    // A single Ctrl+Z brings back "old", so the whole grab was one undo step.
    QTest::keyClick(mail, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(mail->toPlainText(), "old");
}

} // namespace
