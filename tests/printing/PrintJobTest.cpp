// The print job against queues held in memory: which printer, what the user
// is told, the job's options and the order of the envelopes.
#include "app/DataFiles.h"
#include "definitions/QueueMedia.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"
#include "printing/PrinterNames.h"
#include "printing/PrinterReport.h"
#include "support/FakePrinters.h"
#include "support/RecordingPrintPrompts.h"
#include "support/TestDefinitions.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::PaperSize;
using platform::PaperSource;

// Sizes are in 1/1440 in, so 5940 x 13680 is 4.125 x 9.5 in and 12240 x 15840 is 8.5 x 11 in; this
// queue offers the #10 size and an envelope feeder, takes copies, sets orientation and has one
// option defaulting to Plain.
platform::PrintQueueDetails EnvelopeQueue() {
    platform::PrintQueueDetails d;
    d.sizes = {{"Env10", "Envelope #10", QSize(5940, 13680), {}}, {"Letter", "US Letter", QSize(12240, 15840), {}}};
    d.sources = {{"Auto", "Automatically Select"}, {"EnvFeed", "Envelope Feeder"}};
    d.defaultSize = "Env10";
    d.defaultSource = "Auto";
    d.options = {{"MediaType", "Media Type", {{"Plain", "Plain"}, {"Envelope", "Envelope"}}, "Plain"}};
    d.takesCopies = true;
    d.choosesOrientation = true;
    return d;
}

// Offers neither an envelope size nor an envelope source, so an envelope definition sent here
// meets refusals.
platform::PrintQueueDetails PlainQueue() {
    platform::PrintQueueDetails d;
    d.sizes = {{"Letter", "Letter", QSize(12240, 15840), {}}, {"A4", "A4", QSize(11900, 16840), {}}};
    d.sources = {{"Tray1", "Tray 1"}};
    d.defaultSize = "Letter";
    d.defaultSource = "Tray1";
    return d;
}

EnvelopeDefinition Com10(const QString& printer) {
    EnvelopeDefinition d = TestDefinition("COM-10", printer);
    d.PaperSize = 20;
    // The stray spaces are expected to be trimmed: the report shows "Envelope #10" and "Envelope
    // Feeder".
    d.PaperSizeText = "Envelope #10 ";
    d.PaperSource = 5;
    d.PaperSourceText = " Envelope Feeder";
    // 2 comes out as landscape on the job; the tests use 1 for portrait.
    d.Orientation = 2;
    return d;
}

// Each test gets a fresh temporary folder and two in-memory queues; the bool in a queue entry
// marks the default, as the report test shows by moving it to Office.
class PrintJobTest : public testing::Test {
protected:
    // files is pointed at the folder here, before any test reads or writes preferences.
    void SetUp() override {
        files.SetFolder(folder.path());
        printers.list.queues = {{"Envelopes", {}, {}, true}, {"Office", {}, {}, false}};
        printers.details["Envelopes"] = EnvelopeQueue();
        printers.details["Office"] = PlainQueue();
        request.job.MailText = "Jane Doe\r\nSpringfield, IL 62704";
        request.job.ReturnText = "Acme";
        request.definition = Com10("Envelopes");
    }

    // Each call runs a whole job against the same fakes, so printers.jobs and prompts.said keep
    // growing across calls within one test.
    PrintResult Print() { return PrintJob(printers, prefs, request, prompts); }

    // Declaration order is construction order: files exists before prefs, which takes it in its
    // constructor.
    QTemporaryDir folder;
    DataFiles files;
    PrinterPrefs prefs{files};
    FakePrinters printers;
    RecordingPrompts prompts;
    PrintRequest request;
};

TEST_F(PrintJobTest, AnInstalledPrinterTakingEverythingPrintsWithoutAQuestion) {
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    // gtest builds the failure message only when the check fails, so front() is read only when
    // said holds an entry.
    EXPECT_TRUE(prompts.said.empty()) << prompts.said.front().toStdString();
    ASSERT_EQ(printers.jobs.size(), 1u);
    const auto& job = printers.jobs[0];
    EXPECT_EQ(job.queue, "Envelopes");
    EXPECT_EQ(job.options.paper, "Env10");
    EXPECT_EQ(job.options.source, "EnvFeed");
    EXPECT_EQ(job.options.orientation, platform::Orientation::Landscape);
    EXPECT_EQ(job.options.title, kEnvelopeJobTitle);
    EXPECT_TRUE(job.finished);
    EXPECT_TRUE(job.pdf.startsWith("%PDF")) << "the pages reach the queue as a PDF";
    EXPECT_EQ(printers.cancelled, (std::vector<std::pair<QString, QString>>{{"Envelopes", kEnvelopeJobTitle}}));
}

TEST_F(PrintJobTest, ThePlainPrinterReportsEveryRefusalInOrder) {
    // Four refusals at once: the named printer is missing, so the default Office is used, and
    // Office has no envelope size, no feeder and sets no orientation; declining sends nothing.
    request.definition = Com10("Missing Printer");
    printers.list.queues = {{"Envelopes", {}, {}, false}, {"Office", {}, {}, true}};
    printers.details["Office"].choosesOrientation = false;
    prompts.printAnyway = false;

    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_TRUE(printers.jobs.empty()) << "No sends nothing";
    ASSERT_EQ(prompts.said.size(), 1u);
    // Blocks come in the order printer, size, source, orientation; each ends in a blank line
    // except the last, and the orientation block's lines are joined by a single CR LF.
    EXPECT_EQ(prompts.said[0], "report Office\n"
                               "\t\u2022  Specified Printer Not Installed:\r\n"
                               "\t     Missing Printer\r\n\r\n"
                               "\t     Default Printer Used Instead:\r\n"
                               "\t     Office\r\n\r\n"
                               "\t\u2022  Unsupported Paper Size:\r\n"
                               "\t     Envelope #10\r\n\r\n"
                               "\t     Printer Default Paper Size:\r\n"
                               "\t     [001] Letter\r\n\r\n"
                               "\t\u2022  Unsupported Paper Source:\r\n"
                               "\t     Envelope Feeder\r\n\r\n"
                               "\t     Printer Default Paper Source:\r\n"
                               "\t     [256] Tray 1\r\n\r\n"
                               "\t\u2022  Unsupported Orientation:\r\n"
                               "\t     Landscape\r\n"
                               "\t     Printer Default Orientation:\r\n"
                               "\t     Portrait");
}

TEST_F(PrintJobTest, SuppressedWarningsPrintWhatThePrinterAccepts) {
    request.definition = Com10("Office");
    // With warnings suppressed the job goes through silently, and size and source are left blank
    // so the queue uses its own rather than being given ones it lacks.
    request.suppressWarnings = true;
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_TRUE(prompts.said.empty());
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].queue, "Office");
    EXPECT_EQ(printers.jobs[0].options.paper, "") << "the queue keeps its own paper";
    EXPECT_EQ(printers.jobs[0].options.source, "");
}

TEST_F(PrintJobTest, ReportBlocksForQueuesWithoutListsAndDefinitionsWithoutOrientation) {
    // Empty lists change the wording to "Does Not Support" and drop the default entry; orientation
    // 0 is shown as Portrait and still gives the driver block on a queue that sets orientation.
    printers.details["Envelopes"].sizes.clear();
    printers.details["Envelopes"].sources.clear();
    request.definition.Orientation = 0;
    Print();
    ASSERT_EQ(prompts.said.size(), 1u);
    EXPECT_EQ(prompts.said[0], "report Envelopes\n"
                               "\t\u2022  Unsupported Paper Size:\r\n"
                               "\t     Envelope #10\r\n\r\n"
                               "\t     Printer Does Not Support Paper Sizes\r\n\r\n"
                               "\t\u2022  Unsupported Paper Source:\r\n"
                               "\t     Envelope Feeder\r\n\r\n"
                               "\t     Printer Does Not Support Paper Sources\r\n\r\n"
                               "\t\u2022  Unsupported Orientation:\r\n"
                               "\t     Portrait\r\n"
                               "\t     Printer driver does not support orientation setting");
}

// A #10 paper a real office laser cannot print on within half an inch of
// its short edges (ImageableArea "18 36 279 648"), a quarter inch at the long.
TEST_F(PrintJobTest, BlocksOutsideThePrintableAreaAreReported) {
    // In 1/1440 in, 360 is 0.25 in at left and right and 720 is 0.50 in at top and bottom, the
    // short edges of the upright 4.125 x 9.5 in paper.
    printers.details["Envelopes"].sizes[0].margins = QMargins(360, 720, 360, 720);
    struct Case {
        const char* name;
        int orientation;
        double retX, retY, horzAdj;
        bool logoAtSetPosition;
        QString block; // empty: no question
    };
    const QString head = "report Envelopes\n\t\u2022  Outside the Printable Area:\r\n\t     ";
    // "Moved in far enough" sits exactly on both limits, 0.50 and 0.25, so equality passes; the
    // adjustment case is 0.5 - 0.125 = 0.375, printed as 0.38.
    const Case cases[] = {
        {"landscape: the short edge is on the left", 2, 0.25, 0.25, 0, false,
         head + "The return address starts 0.25 in from the left edge; this printer cannot print closer than 0.50 in."},
        {"portrait: the short edge is at the top", 1, 0.25, 0.25, 0, false,
         head + "The return address starts 0.25 in from the top edge; this printer cannot print closer than 0.50 in."},
        {"moved in far enough", 2, 0.5, 0.25, 0, false, {}},
        {"the adjustment moves it out", 2, 0.5, 0.25, -0.125, false,
         head + "The return address starts 0.38 in from the left edge; this printer cannot print closer than 0.50 in."},
        {"a logo at its set position", 2, 0.75, 0.5, 0, true,
         head + "The logo starts 0.10 in from the left edge; this printer cannot print closer than 0.50 in.\r\n"
                "\t     The logo starts 0.20 in from the top edge; this printer cannot print closer than 0.25 in."},
    };
    const QImage picture(20, 10, QImage::Format_RGB32);
    for (const Case& c : cases) {
        prompts.said.clear();
        request.definition.Orientation = c.orientation;
        request.definition.RetX = float(c.retX);
        request.definition.RetY = float(c.retY);
        request.definition.HorzAdj = float(c.horzAdj);
        // Reset on every pass so a logo from one case does not reach the next.
        request.style.logo = {};
        request.logo = nullptr;
        // Position 3 places the logo at setLeft 0.1 and setTop 0.2, inside both limits, while RetX
        // 0.75 and RetY 0.5 keep the return address clear, so only the logo's two lines appear.
        if (c.logoAtSetPosition) {
            request.style.logo.on = true;
            request.style.logo.position = 3;
            request.style.logo.setLeft = 0.1;
            request.style.logo.setTop = 0.2;
            request.logo = &picture;
        }
        Print();
        if (c.block.isEmpty()) {
            EXPECT_TRUE(prompts.said.empty()) << c.name;
        } else {
            ASSERT_EQ(prompts.said.size(), 1u) << c.name;
            EXPECT_EQ(prompts.said[0], c.block) << c.name;
        }
    }
    // A logo that is switched on but has no picture puts nothing there.
    prompts.said.clear();
    // The last case left the logo switched on at position 3; only the picture is taken away.
    request.logo = nullptr;
    Print();
    EXPECT_TRUE(prompts.said.empty());
}

TEST_F(PrintJobTest, SourceZeroNeverMakesASourceBlock) {
    request.definition = Com10("Office");
    // Source 0 must raise no block even on Office, which has no feeder, and size 1 is expected to
    // resolve to Office's Letter.
    request.definition.PaperSource = 0;
    request.definition.PaperSize = 1;
    request.definition.Orientation = 1;
    Print();
    EXPECT_TRUE(prompts.said.empty());
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].options.paper, "Letter");
}

TEST_F(PrintJobTest, TheDefaultPrinterChoiceUsesTheDefaultQueueWithoutABlock) {
    // The default-printer choice resolves to the queue marked default and is not reported as a
    // missing printer.
    request.definition = Com10(kDefaultPrinterChoice);
    Print();
    EXPECT_TRUE(prompts.said.empty());
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].queue, "Envelopes");
}

TEST_F(PrintJobTest, AskEachTimeCancelledPrintsNothingAndKeepsTheLastPick) {
    request.definition = Com10(kAskPrinterChoice);
    // The preselected pick is Office; with nothing set in prompts.picked the pick counts as
    // cancelled and Office comes back unchanged.
    request.askPrinter = "Office";
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(result.askPrinter, "Office");
    // The prompt lists every queue, in the queue list's order.
    EXPECT_EQ(prompts.said, (std::vector<QString>{"pick Envelopes / Office"}));
    EXPECT_TRUE(printers.jobs.empty());

    // A pick both prints and comes back as the new askPrinter for the caller to keep.
    prompts.picked = "Envelopes";
    EXPECT_EQ(Print().askPrinter, "Envelopes");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].queue, "Envelopes");
}

TEST_F(PrintJobTest, NoPrinterAtAllIsReportedWithItsNumber) {
    // An empty list with an error text: the fixed message for 484 is shown with the system's text
    // after a blank line.
    printers.list = {{}, "The print server cannot be reached: connection refused"};
    EXPECT_EQ(Print().outcome, PrintOutcome::Failed);
    EXPECT_EQ(prompts.said, (std::vector<QString>{
                                "no printer 484 Problem getting printer information from the system. Make sure "
                                "the printer is set up correctly.\r\n\r\nThe print server cannot be reached: "
                                "connection refused"}));
}

TEST_F(PrintJobTest, AQueueThatVanishedOrRefusesIsNeverReportedAsPrinted) {
    // Office stays in the queue list but its details are gone.
    printers.details.erase("Office");
    request.definition = Com10("Office");
    EXPECT_EQ(Print().outcome, PrintOutcome::Failed);
    EXPECT_EQ(prompts.said, (std::vector<QString>{"failed Office: There is no print queue named Office."}));

    prompts.said.clear();
    request.definition = Com10("Envelopes");
    // The fake queue stops taking bytes after 100; the job was opened but never finished and must
    // not count as printed.
    printers.refuseAfterBytes = 100;
    EXPECT_EQ(Print().outcome, PrintOutcome::Failed);
    EXPECT_EQ(prompts.said, (std::vector<QString>{"failed Envelopes: The printer stopped taking the document."}));
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_FALSE(printers.jobs[0].finished);
}

TEST_F(PrintJobTest, CopiesGoToAQueueThatMakesThemOrAreDrawn) {
    request.job.Copies = 3;
    struct Case {
        bool force;
        bool queueCopies;
        int asked;
        int drawn;
    } cases[] = {{false, true, 3, 1}, {false, false, 1, 3}, {true, true, 1, 3}};
    for (const Case& c : cases) {
        printers.details["Envelopes"].takesCopies = c.queueCopies;
        request.forceCopies = c.force;
        const PrintResult result = Print();
        EXPECT_EQ(result.copiesAsked, c.asked) << c.force << c.queueCopies;
        EXPECT_EQ(result.pagesDrawn, c.drawn) << c.force << c.queueCopies;
        // jobs.back() is this pass's job, since jobs accumulate over the loop.
        EXPECT_EQ(printers.jobs.back().options.copies, c.asked);
    }
}

TEST_F(PrintJobTest, SavedPreferencesGoOnTheJobAndBadOnesAreReported) {
    // "Gone" is not an option the queue offers, so only MediaType reaches the job.
    ASSERT_TRUE(prefs.SavePrinterPrefs("Envelopes", {{"MediaType", "Envelope"}, {"Gone", "Yes"}}));
    Print();
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].options.settings, (PrinterSettings{{"MediaType", "Envelope"}}))
        << "options the queue no longer offers are left out";

    QFile file(prefs.PrefsFile("Envelopes"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes without the preferences header line make the file unreadable as preferences.
    file.write("\x89PNG garbage");
    file.close();
    Print();
    // The problem is reported once, under the queue's name, and the job still runs with no saved
    // settings.
    EXPECT_EQ(prompts.said,
              (std::vector<QString>{"prefs Envelopes: The file does not hold printer preferences."}));
    EXPECT_TRUE(printers.jobs.back().options.settings.empty());
    EXPECT_TRUE(printers.jobs.back().finished) << "the envelope still prints";
}

TEST(EnvelopePages, ReturnTimesMailingInOrderWithTaglines) {
    EnvelopeJob job;
    // Two return records by three mailings give six pages, return addresses in the outer order and
    // mailings inner; each mailing's fourth field becomes its tagline, empty for the third.
    job.ReturnList = {AddressRecord::FromFields("A", "Return 1", {}, {}, {}),
                      AddressRecord::FromFields("B", "Return 2", {}, {}, {})};
    job.MailList = {AddressRecord::FromFields("C", "Mail 1", "11111", "Own 1", {}),
                    AddressRecord::FromFields("D", "Mail 2", "22222", "Own 2", {}),
                    AddressRecord::FromFields("E", "Mail 3", "33333", "", {})};
    std::vector<QString> order;
    const EnvelopePages pages(job);
    for (size_t i = 0; i < pages.size(); ++i)
        order.push_back(pages[i].returnText + "|" + pages[i].mailText + "|" + pages[i].barcodeText + "|" +
                        pages[i].tagline);
    EXPECT_EQ(order, (std::vector<QString>{"Return 1|Mail 1|11111|Own 1", "Return 1|Mail 2|22222|Own 2",
                                           "Return 1|Mail 3|33333|", "Return 2|Mail 1|11111|Own 1",
                                           "Return 2|Mail 2|22222|Own 2", "Return 2|Mail 3|33333|"}));

    // A typed tagline, trimmed, replaces every page's, including the empty one.
    job.Tagline = " Happy Holidays ";
    const EnvelopePages typed(job);
    ASSERT_EQ(typed.size(), 6u);
    for (size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(typed[i].tagline, "Happy Holidays");
}

TEST(EnvelopePages, UnlockedSidesTakeTheBoxesAsTyped) {
    EnvelopeJob job;
    // Typed boxes are trimmed at both ends, the trailing CR LF included, while their inner letters
    // are kept.
    job.ReturnText = " Acme \r\n";
    job.MailText = "Zo\u00eb \u2603 Smith\r\nParis";
    job.BarcodeText = "62704";
    job.Tagline = "Thanks";
    const EnvelopePages pages(job);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].returnText, "Acme");
    EXPECT_EQ(pages[0].mailText, "Zo\u00eb \u2603 Smith\r\nParis") << "no letter is lost to a record's code page";
    EXPECT_EQ(pages[0].barcodeText, "62704");
    EXPECT_EQ(pages[0].tagline, "Thanks");
}

TEST(PrinterNames, ShortNamesAndListEntries) {
    // Server paths lose everything up to the last backslash, port names everything up to the
    // colon, and names are trimmed; "a\\b:c" shows both cuts apply together.
    const std::pair<const char*, const char*> names[] = {
        {"\\\\SERVER\\HP LaserJet ", "HP LaserJet"}, {"IP_10.0.0.5:Office", "Office"},
        {"  Envelopes ", "Envelopes"},              {"a\\b:c", "c"}};
    for (const auto& [name, expected] : names) EXPECT_EQ(ShortPrinterName(name), expected) << name;
    // Numbers are padded to three digits but not cut, so 1234 stays four; the name ends at a NUL,
    // and 30 letters are cut to 24 under kSourceNameLength.
    EXPECT_EQ(MediaListEntry(20, "Envelope #10", kPaperNameLength), "[020] Envelope #10");
    EXPECT_EQ(MediaListEntry(1234, QString("Tr") + QChar(0) + "ay", kSourceNameLength), "[1234] Tray");
    EXPECT_EQ(MediaListEntry(5, QString(30, 'x'), kSourceNameLength), "[005] " + QString(24, 'x'));
}

TEST(PrinterPrefsFile, ReadsOnlyWhatThisProgramWrites) {
    const PrinterSettings settings{{"MediaType", "Envelope"}, {"Resolution", "600dpi"}};
    // Whatever PrefsFileText writes, ParsePrefsFile must read back unchanged.
    EXPECT_EQ(ParsePrefsFile(PrefsFileText(settings).toUtf8()).settings, settings);

    struct Case {
        QByteArray contents;
        const char* problem;
        size_t kept;
    } cases[] = {
        {"# Tolvane printer preferences\nMediaType=Envelope\nBad\x01Name=x\n", "Line 3 of the file is not a printer setting.", 1},
        {"# Tolvane printer preferences\nMediaType=Env\x1b[2Jelope\n", "Line 2 of the file is not a printer setting.", 0},
        {"# Tolvane printer preferences\n=x\nA=\n", "Line 2 of the file is not a printer setting.", 0},
        {"MediaType=Envelope\n", "The file does not hold printer preferences.", 0},
        {"# Tolvane printer preferences\n\xff\xfe", "The file does not hold printer preferences.", 0},
        {QByteArray(kMaxPrefsFileSize + 1, 'a'), "The file is too large to be printer preferences.", 0},
    };
    for (const Case& c : cases) {
        const PrinterPrefsRead read = ParsePrefsFile(c.contents);
        EXPECT_EQ(read.problem, c.problem) << c.contents.left(60).toStdString();
        EXPECT_EQ(read.settings.size(), c.kept) << c.contents.left(60).toStdString();
    }
}

TEST(PrinterPrefsFile, NamesFromTheDefinitionsFileNeverLeaveTheFolder) {
    QTemporaryDir folder;
    DataFiles files;
    files.SetFolder(folder.path());
    const PrinterPrefs prefs(files);
    // Names that leave the folder, hidden or empty names and the two bracketed choice names all
    // give no file name and no save.
    for (const char* name : {"../evil", "a/b", "..", ".hidden", "", "[Windows Default Printer]", "[Ask Each Time]"}) {
        EXPECT_EQ(prefs.PrefsFile(name), "") << name;
        EXPECT_FALSE(prefs.SavePrinterPrefs(name, {{"A", "B"}})) << name;
    }
    // The name is trimmed, keeps its non-ASCII letters and gets .pref in the data folder.
    EXPECT_EQ(prefs.PrefsFile(" B\u00fcro Laser "), folder.path() + "/B\u00fcro Laser.pref");
    EXPECT_FALSE(prefs.PrinterPrefsExist("Office"));
    ASSERT_TRUE(prefs.SavePrinterPrefs("Office", {{"MediaType", "Envelope"}}));
    EXPECT_TRUE(prefs.PrinterPrefsExist("Office"));
    // Saving an empty set deletes the file rather than writing an empty one.
    ASSERT_TRUE(prefs.SavePrinterPrefs("Office", {}));
    EXPECT_FALSE(QFile::exists(prefs.PrefsFile("Office"))) << "no settings leave no file";
}

TEST(PrinterPrefsFile, OnlyChangedSettingsAreKept) {
    const auto queue = EnvelopeQueue();
    // A value equal to the queue's default, Plain, is not a change and is dropped.
    EXPECT_TRUE(ChangedSettings({{"MediaType", "Plain"}}, queue).empty());
    EXPECT_EQ(ChangedSettings({{"MediaType", "Envelope"}}, queue), (PrinterSettings{{"MediaType", "Envelope"}}));
}

} // namespace

namespace {

TEST(PrintToPdfFile, ALogoKeepsEveryPixelAndIsStoredOnce) {
    QTemporaryDir dir;
    // Red is x, green 2y and blue x*y mod 256, all within 0 to 255, so neighbouring pixels differ
    // and a lossy encoding would change some of them.
    QImage logo(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) logo.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
    PrintRequest request;
    request.definition = TestDefinition();
    request.definition.PaperSize = 20;
    request.definition.Orientation = 2;
    request.style.logo.on = true;
    request.logo = &logo;
    request.job.ReturnText = "Acme";
    // Three copies make three pages sharing one logo, which must appear as one image object in the
    // file.
    request.job.Copies = 3;
    const QString path = dir.path() + "/logo.pdf";
    ASSERT_TRUE(PrintToPdfFile(path, request));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_FALSE(pdf.contains("/DCTDecode")) << "a JPEG would change the logo's pixels";
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1) << "one picture for every page";
}

} // namespace
