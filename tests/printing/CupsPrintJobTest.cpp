// Envelopes printed through the private cupsd's queues, read back from what
// the queue wrote and what CUPS recorded for the job.
#include "app/DataFiles.h"
#include "platform/linux/CupsPrinters.h"
#include "printing/PrintJob.h"
#include "support/CupsJobs.h"
#include "support/PdfBars.h"
#include "support/PdfText.h"
#include "support/RecordingPrintPrompts.h"
#include "support/TestDefinitions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Name of the second queue, with a non-ASCII letter, built from UTF-8 so it matches the queue's
// name in CUPS.
const QString kOffice = QString::fromUtf8("B\u00fcro-Laser");

// Each test gets a fresh temporary data folder and a #10 envelope definition. The request holds
// one return and one mail address, and PrintJob sends it to the private cupsd.
class CupsPrintJobTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipped rather than failed when no private cupsd is running.
        if (!qEnvironmentVariableIsSet("TOLVANE_TEST_CUPS"))
            GTEST_SKIP() << "no private cupsd: scripts/test starts one";
        files.SetFolder(folder.path());
        request.definition = TestDefinition("COM-10", "Envelopes");
        // The tests below expect media Env10 for paper 20 and InputSlot EnvFeed for source 5. The
        // texts are what reports quote when a queue lacks these settings.
        request.definition.PaperSize = 20;
        request.definition.PaperSizeText = "Envelope #10, 4 1/8 X 9 1/2 in.";
        request.definition.PaperSource = 5;
        request.definition.PaperSourceText = "Envelope Feeder (Auto)";
        // Reaches CUPS as orientation-requested landscape, as the first test checks.
        request.definition.Orientation = 2;
        request.style.fonts[0].name = request.style.fonts[1].name = request.style.fonts[2].name =
            "Liberation Sans";
        // \r\n separates address lines.
        request.job.ReturnText = "Acme Tax\r\nAnytown, ST 12345";
        request.job.MailText = "Jane Doe\r\nSpringfield, IL 62704";
        request.job.BarcodeText = "62704";
    }

    // Prints and waits until the queue has written its file.
    PrintResult PrintAndWait(const QString& output) {
        // Removes the last output first, so a file left by an earlier test cannot pass for this
        // job's, and the checks that nothing printed stay meaningful.
        QFile::remove(output);
        const PrintResult result = PrintJob(printers, prefs, request, prompts);
        // Waits only on printed jobs; a cancelled or failed result leaves job untouched.
        if (result.outcome == PrintOutcome::Printed) job = WaitForJob(result.jobId);
        return result;
    }

    // Joins the output folder named in the environment with the file each queue's device writes.
    static QString Output(const char* file) { return qEnvironmentVariable("TOLVANE_TEST_CUPS_OUT") + "/" + file; }

    QTemporaryDir folder;
    DataFiles files;
    PrinterPrefs prefs{files};
    platform::CupsPrinters printers;
    RecordingPrompts prompts;
    PrintRequest request;
    // Attributes CUPS recorded for the last printed job, filled in by PrintAndWait.
    JobAttributes job;
};

TEST_F(CupsPrintJobTest, TwoReturnsThreeMailingsFourCopiesMakeTwentyFourPagesInOrder) {
    for (const char* r : {"Return1", "Return2"})
        request.job.ReturnList.push_back(AddressRecord::FromFields({}, QString(r) + "\r\nAnytown, ST 12345", {}, {}, {}));
    for (const char* m : {"Mail1", "Mail2", "Mail3"})
        request.job.MailList.push_back(
            AddressRecord::FromFields({}, QString(m) + "\r\nSpringfield, IL 62704", "62704", {}, {}));
    // With forceCopies the program draws every copy itself instead of passing the count to the
    // queue, which the copies check below confirms.
    request.job.Copies = 4;
    request.forceCopies = true;

    const PrintResult result = PrintAndWait(Output("envelopes.pdf"));
    ASSERT_EQ(result.outcome, PrintOutcome::Printed) << (prompts.said.empty() ? "" : prompts.said[0].toStdString());
    EXPECT_TRUE(prompts.said.empty());
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.dump.toStdString();
    EXPECT_EQ(job.Value("media"), "Env10") << job.dump.toStdString();
    EXPECT_EQ(job.Value("InputSlot"), "EnvFeed") << job.dump.toStdString();
    EXPECT_EQ(job.Value("orientation-requested"), "landscape") << job.dump.toStdString();
    EXPECT_NE(job.Value("copies"), "4") << "the program made the copies";

    const auto pages = ReadPdf(Output("envelopes.pdf"));
    // 2 returns × 3 mailings × 4 copies = 24 pages.
    ASSERT_EQ(pages.size(), 24u);
    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages[i];
        // Pages run by return, then mailing, then copy: page i holds return i/12+1 and mailing
        // (i/4)%3+1. Page 13 gives return 2 (13/12=1) and mailing 1 (13/4=3, 3%3=0).
        const QString from = QString("Return%1").arg(i / 12 + 1);
        const QString to = QString("Mail%1").arg(i / 4 % 3 + 1);
        // PDF points are 1/72 in; the page is the #10 envelope laid landscape, 9.5 by 4.125 in.
        EXPECT_NEAR(page.width / 72, 9.5, 0.01) << i;
        EXPECT_NEAR(page.height / 72, 4.125, 0.01) << i;
        const Word* ret = FindWord(page, from);
        const Word* mail = FindWord(page, to);
        ASSERT_TRUE(ret && mail) << "page " << i << " should hold " << from.toStdString() << " to "
                                 << to.toStdString();
        // From the paper's edge, though the queue cannot print the outer
        // quarter inch.
        EXPECT_NEAR(ret->xMin / 72, 0.25, 0.01) << i;
        // The mail address starts 4 in from the left edge and 1.75 in below the return address.
        EXPECT_NEAR(mail->xMin / 72, 4.0, 0.01) << i;
        EXPECT_NEAR((mail->yMin - ret->yMin) / 72, 1.75, 0.01) << i;
    }
}

TEST_F(CupsPrintJobTest, AQueueThatMakesCopiesGetsOnePageAndTheCount) {
    // Without forceCopies the count goes to the queue: CUPS records copies 3 and the program draws
    // a single page.
    request.job.Copies = 3;
    const PrintResult result = PrintAndWait(Output("envelopes.pdf"));
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.dump.toStdString();
    EXPECT_EQ(job.Value("copies"), "3") << job.dump.toStdString();
    EXPECT_EQ(result.pagesDrawn, 1);
    // The file device writes the document once; the copies are the queue's.
    EXPECT_EQ(ReadPdf(Output("envelopes.pdf")).size(), 1u);
}

TEST_F(CupsPrintJobTest, ThePlainQueueReportsWhatItCannotDoAndPrintsWhenSuppressed) {
    request.definition.Printer = kOffice;
    // The plain queue has neither Env10 nor the envelope feeder, so PrintJob reports both; with
    // printAnyway false the job is cancelled.
    prompts.printAnyway = false;
    EXPECT_EQ(PrintAndWait(Output("office.pdf")).outcome, PrintOutcome::Cancelled);
    ASSERT_EQ(prompts.said.size(), 1u);
    // Each unsupported setting is listed with the queue default that would replace it.
    EXPECT_EQ(prompts.said[0], "report " + kOffice +
                                   "\n"
                                   "\t\u2022  Unsupported Paper Size:\r\n"
                                   "\t     Envelope #10, 4 1/8 X 9 1/2 in.\r\n\r\n"
                                   "\t     Printer Default Paper Size:\r\n"
                                   "\t     [001] Letter\r\n\r\n"
                                   "\t\u2022  Unsupported Paper Source:\r\n"
                                   "\t     Envelope Feeder (Auto)\r\n\r\n"
                                   "\t     Printer Default Paper Source:\r\n"
                                   "\t     [256] Tray 1");
    EXPECT_FALSE(QFile::exists(Output("office.pdf")));

    prompts.said.clear();
    // With warnings suppressed, the same request prints with no prompt, on the queue's default
    // paper.
    request.suppressWarnings = true;
    const PrintResult result = PrintAndWait(Output("office.pdf"));
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_TRUE(prompts.said.empty());
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.dump.toStdString();
    const auto pages = ReadPdf(Output("office.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width / 72, 11, 0.01) << "the queue's own Letter, landscape";
    EXPECT_NEAR(pages[0].height / 72, 8.5, 0.01);
}

TEST_F(CupsPrintJobTest, AMissingPrinterFallsBackToTheDefaultQueue) {
    // The quotes and spaces in the missing name must come back unchanged in the report, and
    // printing goes on to the default queue, Envelopes.
    request.definition.Printer = "Front Desk \"HP\" 4200";
    const PrintResult result = PrintAndWait(Output("envelopes.pdf"));
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.queue, "Envelopes");
    ASSERT_EQ(prompts.said.size(), 1u);
    EXPECT_EQ(prompts.said[0], "report Envelopes\n"
                               "\t\u2022  Specified Printer Not Installed:\r\n"
                               "\t     Front Desk \"HP\" 4200\r\n\r\n"
                               "\t     Default Printer Used Instead:\r\n"
                               "\t     Envelopes");
}

TEST_F(CupsPrintJobTest, AQueueThatRefusesTheJobIsReportedAndNothingPrints) {
    request.definition.Printer = "Closed";
    // Suppressing warnings does not hide a refusal: the failure is still reported once.
    request.suppressWarnings = true;
    const PrintResult result = PrintAndWait(Output("closed.pdf"));
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    ASSERT_EQ(prompts.said.size(), 1u);
    EXPECT_EQ(prompts.said[0], "failed Closed: Closed did not take the job: Destination \"Closed\" is not "
                               "accepting jobs.");
    EXPECT_FALSE(QFile::exists(Output("closed.pdf")));
}

// Two open jobs sit on the same queue; cancelling by title must take only the one carrying the
// program's envelope title.
TEST_F(CupsPrintJobTest, OnlyThisProgramsUnfinishedJobIsCancelled) {
    platform::JobOptions ours;
    ours.title = kEnvelopeJobTitle;
    platform::JobOptions theirs;
    theirs.title = "Quarterly report";
    platform::StartedJob stale = printers.StartPdfJob("Envelopes", ours);
    platform::StartedJob other = printers.StartPdfJob("Envelopes", theirs);
    ASSERT_TRUE(stale.job && other.job) << stale.error.toStdString() << other.error.toStdString();
    // Only a PDF header is written, so both jobs are still unfinished when the cancel runs.
    stale.job->Document().write("%PDF-1.4\n");
    other.job->Document().write("%PDF-1.4\n");
    const int staleId = stale.id;
    const int otherId = other.id;

    printers.CancelUnfinishedJobs("Envelopes", kEnvelopeJobTitle);
    EXPECT_EQ(WaitForJob(staleId).state, IPP_JSTATE_CANCELED);
    // A state below stopped means pending, held or processing, so the other job was not touched.
    EXPECT_LT(ReadJob(otherId).state, IPP_JSTATE_STOPPED) << "another program's job is left alone";
    other.job.reset(); // unfinished: cancelled as it goes
    EXPECT_EQ(WaitForJob(otherId).state, IPP_JSTATE_CANCELED);
}

// "Sheets" takes #10 envelopes that it cannot print on within half an inch
// of their short edges, as its PPD's ImageableArea says.
TEST_F(CupsPrintJobTest, AReturnAddressOutsideTheQueuesPrintableAreaIsReported) {
    // The return address at 0.25 in lies inside the 0.5 in margin this queue cannot print, so
    // PrintJob reports it and cancels. PrintJob is called directly because nothing prints and
    // there is no job to wait for.
    request.definition.Printer = "Sheets";
    request.definition.PaperSource = 0;
    prompts.printAnyway = false;
    EXPECT_EQ(PrintJob(printers, prefs, request, prompts).outcome, PrintOutcome::Cancelled);
    ASSERT_EQ(prompts.said.size(), 1u);
    EXPECT_EQ(prompts.said[0], "report Sheets\n"
                               "\t\u2022  Outside the Printable Area:\r\n"
                               "\t     The return address starts 0.25 in from the left edge; this printer cannot "
                               "print closer than 0.50 in.");
}

} // namespace

// The Postal Service's published example: tracking code 01234567094987654321
// with routing code 01234567891.
TEST_F(CupsPrintJobTest, AnIntelligentMailBarcodeReadsBackFromThePrintedPage) {
    // The expected bar states for that example, one letter per bar.
    const QString published = "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA";
    // Nothing but the barcode on the page, so every dark column is a bar.
    request.job.ReturnText.clear();
    request.job.MailText.clear();
    // The barcode text carries the routing code split into 5 and 6 digits. The imb fields hold the
    // 20-digit tracking code in pieces of 2, 3, 6 and 9 digits.
    request.job.BarcodeText = "01234-567891";
    request.style.barcodeKind = BarcodeKind::IntelligentMail;
    request.imb.code = {"01", "234", "567094", "987654321"};
    const PrintResult result = PrintAndWait(Output("envelopes.pdf"));
    ASSERT_EQ(result.outcome, PrintOutcome::Printed) << (prompts.said.empty() ? "" : prompts.said[0].toStdString());
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.dump.toStdString();

    constexpr int kDpi = 600;
    // Bars are read from the PDF at 600 dpi as pixel rectangles.
    const std::vector<PdfBar> bars = ReadPdfBars(Output("envelopes.pdf"), kDpi);
    ASSERT_EQ(bars.size(), 65u);
    EXPECT_EQ(BarStatesOf(bars, 6), published);
    // Within the Postal Service's tolerances as printed.
    const auto inches = [](int pixels) { return double(pixels) / kDpi; };
    // There are 64 gaps between the left edges of 65 bars; the pitch must allow 20 to 24 bars per
    // inch.
    const double pitch = inches(bars.back().left - bars.front().left) / 64;
    EXPECT_TRUE(pitch >= 1 / 24.0 && pitch <= 1 / 20.0) << pitch;
    for (size_t i = 0; i < bars.size(); ++i) {
        // +1 because right and bottom are inclusive pixel indices.
        const double width = inches(bars[i].right - bars[i].left + 1);
        const double height = inches(bars[i].bottom - bars[i].top + 1);
        EXPECT_TRUE(width >= 0.015 && width <= 0.025) << i << ": " << width;
        // F and T each have their own height range; every other letter, A or D, uses the middle
        // range.
        switch (published[qsizetype(i)].toLatin1()) {
        case 'F': EXPECT_TRUE(height >= 0.125 && height <= 0.165) << i << ": " << height; break;
        case 'T': EXPECT_TRUE(height >= 0.039 && height <= 0.057) << i << ": " << height; break;
        default: EXPECT_TRUE(height >= 0.082 && height <= 0.111) << i << ": " << height; break;
        }
    }
}
