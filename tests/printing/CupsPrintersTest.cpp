// The CUPS printer service against the private cupsd that scripts/test
// starts with two queues: "Envelopes" (the default) and "Büro-Laser", whose
// PPDs are in data/.
#include "platform/linux/CupsPrinters.h"
#include "definitions/PaperNumbers.h"
#include "support/CupsJobs.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QMargins>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <cups/cups.h>

#include <gtest/gtest.h>

namespace {

using platform::CupsPrinters;
using platform::Orientation;
using platform::PaperSize;
using platform::PaperSource;
using platform::PrintQueue;

const QString kOffice = QString::fromUtf8("Büro-Laser");

// Reads the queue list once per test; Find returns a pointer into that list, or null when no queue
// has the name.
class CupsPrintersTest : public testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("TOLVANE_TEST_CUPS"))
            GTEST_SKIP()
                << "no private cupsd: scripts/test starts one and sets CUPS_SERVER and TOLVANE_TEST_CUPS";
        // The library finds the private cupsd through CUPS_SERVER, so the flag without it is an
        // error, not a skip.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            << "TOLVANE_TEST_CUPS is set without CUPS_SERVER";
        // If the server does not answer, every test stops here and shows its error.
        list = printers.Queues();
        ASSERT_TRUE(list.error.isEmpty())
            << "the private cupsd does not answer: " << list.error.toStdString();
    }

    const PrintQueue* Find(const QString& name) const {
        for (const PrintQueue& q : list.queues)
            if (q.name == name) return &q;
        return nullptr;
    }

    CupsPrinters printers;
    platform::PrintQueueList list;
};

TEST_F(CupsPrintersTest, ListsTheQueuesWithTheirAddressesAndTheDefault) {
    const QString out = qEnvironmentVariable("TOLVANE_TEST_CUPS_OUT");
    const PrintQueue* envelopes = Find("Envelopes");
    const PrintQueue* office = Find(kOffice);
    ASSERT_TRUE(envelopes && office);
    // Each queue writes through a file: device into the shared output folder that the job tests
    // read.
    EXPECT_EQ(envelopes->deviceUri, "file://" + out + "/envelopes.pdf");
    EXPECT_EQ(office->deviceUri, "file://" + out + "/office.pdf");
    EXPECT_TRUE(envelopes->printerUri.startsWith("ipp://")) << envelopes->printerUri.toStdString();
    EXPECT_TRUE(envelopes->printerUri.endsWith("/printers/Envelopes"));
    // The printer URI percent-encodes the name as UTF-8, with ü as %C3%BC.
    EXPECT_TRUE(office->printerUri.endsWith("/printers/B%C3%BCro-Laser")) << office->printerUri.toStdString();
    EXPECT_EQ(list.DefaultQueue(), "Envelopes");
    EXPECT_FALSE(office->isDefault);
}

TEST_F(CupsPrintersTest, EnvelopeQueueOffersItsPapersInItsOwnOrderWithTheirMargins) {
    const auto details = printers.Details("Envelopes");
    ASSERT_TRUE(details.error.isEmpty()) << details.error.toStdString();
    // Twips are 1/1440 in, so 360 is a quarter inch; Env10 at 5940 × 13680 is 4.125 × 9.5 in.
    const QMargins quarterInch(360, 360, 360, 360);
    const std::vector<PaperSize> expected{
        {"Env10", "Envelope #10", QSize(5940, 13680), quarterInch},
        {"EnvMonarch", "Envelope Monarch", QSize(5580, 10800), quarterInch},
        {"EnvDL", "Envelope DL", QSize(6236, 12472), quarterInch},
        {"EnvC5", "Envelope C5", QSize(9184, 12983), quarterInch},
        {"Letter", "US Letter", QSize(12240, 15840), quarterInch},
    };
    // Order and values must match the queue's own list exactly.
    EXPECT_EQ(details.sizes, expected);
    const std::vector<PaperSource> sources{{"Auto", "Automatically Select"},
                                           {"Upper", "Upper Tray"},
                                           {"Lower", "Lower Tray"},
                                           {"EnvFeed", "Envelope Feeder"},
                                           {"ManualFeed", "Manual Feed"}};
    EXPECT_EQ(details.sources, sources);
    EXPECT_TRUE(details.takesCopies);
    EXPECT_TRUE(details.choosesOrientation);
}

TEST_F(CupsPrintersTest, PlainQueueOffersLetterAndA4FromOneTray) {
    const auto details = printers.Details(kOffice);
    ASSERT_TRUE(details.error.isEmpty()) << details.error.toStdString();
    ASSERT_EQ(details.sizes.size(), 2u);
    EXPECT_EQ(details.sizes[0].keyword, "Letter");
    EXPECT_EQ(details.sizes[1].keyword, "A4");
    // A4 at 11900 × 16840 twips is 595 × 842 points; 240-twip margins are 1/6 in.
    EXPECT_EQ(details.sizes[1].twips, QSize(11900, 16840));
    EXPECT_EQ(details.sizes[1].margins, QMargins(240, 240, 240, 240));
    EXPECT_EQ(details.sources, (std::vector<PaperSource>{{"Tray1", "Tray 1"}}));
}

TEST_F(CupsPrintersTest, PageSizeOfAPaperInEachOrientation) {
    EXPECT_EQ(printers.PageSize("Envelopes", "Env10", Orientation::Portrait), QSize(5940, 13680));
    // Landscape swaps width and height; a paper the queue lacks gives nullopt.
    EXPECT_EQ(printers.PageSize("Envelopes", "Env10", Orientation::Landscape), QSize(13680, 5940));
    EXPECT_EQ(printers.PageSize(kOffice, "Env10", Orientation::Portrait), std::nullopt);
}

TEST_F(CupsPrintersTest, QueueMediaGetTheirStandardNumbers) {
    const auto details = printers.Details("Envelopes");
    std::vector<int> sizes, sources;
    for (const NumberedPaper& p : NumberPaperSizes(details.sizes)) sizes.push_back(p.number);
    for (const NumberedSource& s : NumberPaperSources(details.sources)) sources.push_back(s.number);
    // Numbers follow the queue's own order: Env10 20, Monarch 37, DL 27, C5 28, Letter 1. For
    // sources, Auto is 7, Upper 1, Lower 2, EnvFeed 5 and ManualFeed 4.
    EXPECT_EQ(sizes, (std::vector<int>{20, 37, 27, 28, 1}));
    EXPECT_EQ(sources, (std::vector<int>{7, 1, 2, 5, 4}));
}

TEST_F(CupsPrintersTest, UnknownQueueGivesAnError) {
    const auto details = printers.Details("No Such Queue");
    EXPECT_FALSE(details.error.isEmpty());
    EXPECT_TRUE(details.sizes.empty());
    EXPECT_EQ(printers.PageSize("No Such Queue", "Env10", Orientation::Portrait), std::nullopt);
}

// One page of the given size, in points.
QByteArray OnePagePdf(QSizeF points) {
    // QPdfWriter writes into the byte array through a QBuffer, and painter.end() finishes the PDF
    // before it is returned.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    // Zero margins keep the page exactly the given size.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), "JOHN TAXPAYER");
    painter.end();
    return pdf;
}

TEST_F(CupsPrintersTest, SubmitsOnePdfAsOneJobWithPaperSourceAndCopies) {
    const QString output = qEnvironmentVariable("TOLVANE_TEST_CUPS_OUT") + "/envelopes.pdf";
    QFile::remove(output);
    platform::JobOptions job;
    job.title = "Envelopes for 2 clients";
    job.paper = "EnvDL";
    job.source = "ManualFeed";
    job.copies = 2;
    // 623.62 × 311.81 points is DL, 220 × 110 mm, laid landscape.
    const QByteArray pdf = OnePagePdf(QSizeF(623.62, 311.81));

    const auto submitted = printers.SubmitPdfJob("Envelopes", job, pdf);
    ASSERT_TRUE(submitted.error.isEmpty()) << submitted.error.toStdString();
    ASSERT_GT(submitted.id, 0);
    const JobAttributes done = WaitForJob(submitted.id);
    ASSERT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.dump.toStdString();
    EXPECT_EQ(done.Value("job-name"), job.title) << done.dump.toStdString();
    EXPECT_EQ(done.Value("copies"), "2");
    EXPECT_EQ(done.Value("media"), "EnvDL") << done.dump.toStdString();
    EXPECT_EQ(done.Value("InputSlot"), "ManualFeed") << done.dump.toStdString();

    QFile written(output);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << output.toStdString();
    // Compared as a prefix: the queue's file must begin with the bytes that were sent.
    EXPECT_TRUE(written.readAll().startsWith(pdf)) << "the queue's file is not the document sent";
}

TEST_F(CupsPrintersTest, JobForAnUnknownQueueIsNotQueued) {
    platform::JobOptions job;
    job.title = "Refused";
    const auto missing = printers.SubmitPdfJob("No Such Queue", job, OnePagePdf(QSizeF(612, 792)));
    // An id of 0 means no job was created, and the error names the queue.
    EXPECT_EQ(missing.id, 0);
    EXPECT_TRUE(missing.error.contains("No Such Queue")) << missing.error.toStdString();
}

// Needs no server: one that is not there.
TEST(CupsPrintersUnreachableTest, GivesNoQueuesAndSaysWhy) {
    // A socket path that does not exist makes every call fail. Each result must come back empty
    // with an error, and the Queues error must name the path.
    CupsPrinters printers("/nonexistent/tolvane/cups.sock");
    const auto list = printers.Queues();
    EXPECT_TRUE(list.queues.empty());
    EXPECT_TRUE(list.error.contains("/nonexistent/tolvane/cups.sock")) << list.error.toStdString();
    const auto details = printers.Details("Envelopes");
    EXPECT_TRUE(details.sizes.empty());
    EXPECT_FALSE(details.error.isEmpty());
    const auto job = printers.SubmitPdfJob("Envelopes", platform::JobOptions{"Envelope"}, "%PDF-1.4");
    EXPECT_EQ(job.id, 0);
    EXPECT_FALSE(job.error.isEmpty());
}

} // namespace
