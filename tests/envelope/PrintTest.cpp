/*
 * Prints envelopes into PDF files and checks the files themselves. ReadPdf and FindWord give each
 * word's box in points, pdftoppm renders a page so the barcode can be found in pixels, and
 * pdffonts lists the embedded faces. EnvelopePrintJob takes one AddEnvelope call per envelope and
 * then Finish, giving one page each. Its pages are compared word by word with documents that
 * PrintEnvelope makes for one envelope alone.
 */
#include "definitions/Envelopes.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/PrintEnvelope.h"
#include "support/PdfText.h"
#include "support/TestDefinitions.h"

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>


// Envelopes drawn into a PDF, checked from the PDF itself.
TEST(PrintEnvelope, PdfPagesHoldTheLayout) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/envelopes.pdf";
    EnvelopeDefinition d = TestDefinition();
    // With these settings the page comes out 9.5 by 4.125 inches, wider than it is high, as
    // checked below.
    d.PaperSize = 20; // Envelope #10
    d.Orientation = 2;
    // The adjustments shift every item 1/8 inch across and 1/16 inch down, so the return address
    // moves from 0.25 to 0.375 inch and the mailing address from 4.0 to 4.125.
    d.HorzAdj = 0.125f;
    d.VertAdj = 0.0625f;
    EnvelopeContent content;
    content.returnText = "Acme\r\nAnytown, ST 12345";
    content.mailText = "Jane\r\nSpringfield, IL 62704";
    content.barcodeText = "62704";
    content.tagline = "Thanks";
    EnvelopeStyle style;
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        // Zero margins put the page origin at the paper's corner, so positions read from the PDF
        // are envelope positions.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        ASSERT_TRUE(PrintEnvelope(writer, d, content, style, nullptr, 2));
    }
    const auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 2u) << "one page per copy";
    for (const PdfPage& page : pages) {
        // PDF coordinates are points, 72 to the inch, so 9.5 inches is 684 points.
        EXPECT_NEAR(page.width / 72, 9.5, 0.01);
        EXPECT_NEAR(page.height / 72, 4.125, 0.01);
        const Word* acme = FindWord(page, "Acme");
        const Word* jane = FindWord(page, "Jane");
        const Word* thanks = FindWord(page, "Thanks");
        ASSERT_TRUE(acme && jane && thanks);
        EXPECT_NEAR(acme->xMin / 72, 0.25 + 0.125, 0.01);
        EXPECT_NEAR(jane->xMin / 72, 4.0 + 0.125, 0.01);
        EXPECT_NEAR(thanks->xMin / 72, 0.375, 0.01) << "the tagline keeps to the return address";
        // Lines go down one line height at a time; the tagline comes 0.125 below them.
        const Word* anytown = FindWord(page, "Anytown,");
        ASSERT_NE(anytown, nullptr);
        const double line = (anytown->yMin - acme->yMin) / 72;
        EXPECT_GT(line, 0.15);
        EXPECT_NEAR((thanks->yMin - acme->yMin) / 72, 2 * line + 0.125, 0.01);
        // Both addresses move down by the same adjustment, so their difference stays 2.0 - 0.25.
        EXPECT_NEAR((jane->yMin - acme->yMin) / 72, 2.0 - 0.25, 0.01)
            << "mailing 1.75 inch below the return address";
    }

    // The barcode, measured from the rendered page: bars start at the mailing
    // X, 0.125 below the last mailing line, 0.125 inch high.
    QProcess render;
    // Renders only page 1, at 300 dpi and in gray; with the output prefix page, the image is then
    // read from page-1.png.
    render.start("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-gray", "-png", pdf, dir.path() + "/page"});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage image(dir.path() + "/page-1.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width() / 300.0, 9.5, 0.01);
    const Word* jane = FindWord(pages[0], "Jane");
    const double lineInches = (FindWord(pages[0], "Springfield,")->yMin - jane->yMin) / 72;
    const double mailTop = 2.0 + 0.0625;
    // With a line of 0.2 inch, for example, the top is 2.0625 + 0.4 + 0.125 = 2.5875 inches, about
    // row 776 at 300 dpi.
    const double expectedTop = mailTop + 2 * lineInches + 0.125;
    const double textBottom = FindWord(pages[0], "Springfield,")->yMax / 72;
    int top = -1, left = -1;
    // Scanning starts 0.02 inch below the last mailing line so that text pixels are not taken for
    // bars. It stops at the first row that qualifies, and x runs from 3.5 to 7 inches.
    for (int y = int((textBottom + 0.02) * 300); y < image.height() && top < 0; ++y)
        for (int x = int(3.5 * 300); x < int(7 * 300); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                // The first dark row that spans many bars is the barcode's top.
                int dark = 0;
                for (int xx = x; xx < x + 300 && xx < image.width(); ++xx)
                    dark += qGray(image.pixel(xx, y)) < 100;
                // A bar is 0.02 inch, six pixels at 300 dpi, so more than 40 dark pixels within
                // the next inch needs several bars; otherwise the break below moves on to the next
                // row.
                if (dark > 40) {
                    top = y;
                    left = x;
                }
                break;
            }
    ASSERT_GE(top, 0) << "no barcode found";
    EXPECT_NEAR(top / 300.0, expectedTop, 0.01);
    // The first dark pixel of that row belongs to the left frame bar, which is a full bar, so it
    // marks where the barcode starts.
    EXPECT_NEAR(left / 300.0, 4.0 + 0.125, 0.01);
}

TEST(EnvelopePrintJob, EveryEnvelopeOfAJobIsOnePageOfOneDocument) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/job.pdf";
    EnvelopeDefinition d = TestDefinition();
    d.PaperSize = 20; // Envelope #10
    d.Orientation = 2;
    EnvelopeStyle style;
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    {
        QPdfWriter writer(pdf);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        EnvelopePrintJob job(writer, d, StandardPageSetup(d));
        for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
            EnvelopeContent content;
            content.returnText = "Acme\r\nAnytown, ST 12345";
            content.mailText = QString(name) + "\r\nSpringfield, IL 62704";
            ASSERT_TRUE(job.AddEnvelope(content, style, nullptr)) << name;
        }
        EXPECT_EQ(job.Pages(), 3);
        EXPECT_TRUE(job.Finish());
    }
    const auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    const char* expected[] = {"Alpha", "Bravo", "Charlie"};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(FindWord(pages[i], expected[i]), nullptr) << i;
        // (i + 1) % 3 names another envelope of the job, wrapping from the last back to the first.
        EXPECT_EQ(FindWord(pages[i], expected[(i + 1) % 3]), nullptr) << "each page its own envelope";
        EXPECT_NEAR(pages[i].width / 72, 9.5, 0.01);
    }
}

TEST(EnvelopePrintJob, AJobThatNeverBeganDoesNotFinish) {
    QTemporaryDir dir;
    QPdfWriter writer(dir.path() + "/empty.pdf");
    const EnvelopeDefinition d = TestDefinition();
    EnvelopePrintJob job(writer, d, StandardPageSetup(d));
    // With no envelope added, Finish reports failure and the page count stays 0.
    EXPECT_FALSE(job.Finish());
    EXPECT_EQ(job.Pages(), 0);
}

TEST(PrintEnvelope, ArialPrintsInItsMetricTwinAndIsEmbedded) {
    // Debian has no Arial; fontconfig puts Liberation Sans, with the same
    // widths, in its place. The PDF must carry that face, embedded.
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/arial.pdf";
    EnvelopeContent content;
    content.returnText = "Acme\r\nAnytown, ST 12345";
    content.mailText = "Jane\r\nSpringfield, IL 62704";
    content.tagline = "Thanks";
    {
        QPdfWriter writer(pdf);
        ASSERT_TRUE(PrintEnvelope(writer, TestDefinition(), content, EnvelopeStyle{}, nullptr, 1));
    }
    QProcess fonts;
    fonts.start("pdffonts", {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    // pdffonts prints two header lines before one row per font, so mid(2) drops them; rows with
    // fewer than five columns are skipped below.
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n').mid(2);
    QStringList faces;
    for (const QString& line : lines) {
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() < 5) continue;
        faces << columns[0].section('+', -1); // "ABCDEF+LiberationSans" -> "LiberationSans"
        // Every font row must carry a yes column, read here as the font being embedded.
        EXPECT_TRUE(line.contains(" yes ")) << "embedded: " << line.toStdString();
    }
    EXPECT_TRUE(faces.contains("LiberationSans")) << faces.join(", ").toStdString();
    EXPECT_TRUE(faces.contains("LiberationSans-Italic")) << "the tagline's italic face";
    // A face outside that family would mean some text was set in another font.
    for (const QString& face : faces) EXPECT_TRUE(face.startsWith("LiberationSans")) << face.toStdString();
}

// Lines that repeat from page to page (the return address, the tagline, a
// mailing line): every page of a job must put each word where a document of
// that envelope alone does.
TEST(EnvelopePrintJob, LinesRepeatedFromPageToPageLandWhereAFreshPagePutsThem) {
    QTemporaryDir dir;
    EnvelopeDefinition d = TestDefinition();
    d.PaperSize = 20; // Envelope #10
    d.Orientation = 2;
    EnvelopeStyle style;
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    style.fonts[2].italic = true;
    std::vector<EnvelopeContent> envelopes;
    // The fourth envelope repeats the second, so a page whose text already appeared earlier in the
    // job is checked too.
    for (const char* name : {"Alpha Avery", "Bravo Brown", "Charlie Cole", "Bravo Brown"}) {
        EnvelopeContent content;
        content.returnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
        content.mailText = QString(name) + "\r\nSpringfield, IL 62704-1234";
        content.barcodeText = "62704-1234";
        content.tagline = "Thanks, Tom";
        envelopes.push_back(content);
    }
    const QString jobPdf = dir.path() + "/job.pdf";
    {
        QPdfWriter writer(jobPdf);
        EnvelopePrintJob job(writer, d, StandardPageSetup(d));
        for (const EnvelopeContent& content : envelopes) ASSERT_TRUE(job.AddEnvelope(content, style, nullptr));
        ASSERT_TRUE(job.Finish());
    }
    const auto pages = ReadPdf(jobPdf);
    ASSERT_EQ(pages.size(), envelopes.size());
    for (size_t i = 0; i < envelopes.size(); ++i) {
        const QString alonePdf = dir.path() + QString("/alone%1.pdf").arg(i);
        {
            QPdfWriter writer(alonePdf);
            ASSERT_TRUE(PrintEnvelope(writer, d, envelopes[i], style, nullptr, 1));
        }
        const auto alone = ReadPdf(alonePdf);
        ASSERT_EQ(alone.size(), 1u);
        // Words are compared by position in the list, so both documents must list the same words
        // in the same sequence.
        ASSERT_EQ(pages[i].words.size(), alone[0].words.size()) << "page " << i;
        for (size_t w = 0; w < alone[0].words.size(); ++w) {
            const Word& want = alone[0].words[w];
            const Word& got = pages[i].words[w];
            EXPECT_EQ(got.text, want.text) << "page " << i;
            // 0.001 inch is 0.072 point, far finer than any visible shift.
            constexpr double kPoints = 0.001 * 72; // 0.001 inch
            EXPECT_NEAR(got.xMin, want.xMin, kPoints) << "page " << i << " " << want.text.toStdString();
            EXPECT_NEAR(got.xMax, want.xMax, kPoints) << "page " << i << " " << want.text.toStdString();
            EXPECT_NEAR(got.yMin, want.yMin, kPoints) << "page " << i << " " << want.text.toStdString();
            EXPECT_NEAR(got.yMax, want.yMax, kPoints) << "page " << i << " " << want.text.toStdString();
        }
    }
}
