/*
 * Writes the same envelope jobs two ways and compares the results: once with the program's own PDF
 * writer (WriteEnvelopeDocument) and once through EnvelopePrintJob on a QPdfWriter, each into a
 * temporary folder. Both files are read back with pdfinfo, pdftoppm, pdftotext and pdffonts, run
 * through QProcess. Every word must match in text and in box within 0.001 in. Rendered pages must
 * agree on nearly every pixel. Fonts must be embedded as subset CID TrueType with text. Jobs the
 * own writer cannot set must come out under another producer name, and a device that stops taking
 * bytes must make the write return false.
 */
#include "printing/EnvelopeDocument.h"
#include "support/PdfText.h"
#include "support/TestDefinitions.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

EnvelopeDefinition Com10() {
    // Starts from the shared test definition; orientation 2 is the value the print-job tests
    // expect to reach the queue as landscape.
    EnvelopeDefinition d = TestDefinition();
    d.PaperSize = 20; // Envelope #10
    d.Orientation = 2;
    return d;
}

// Mailing entries from the database; one typed in the box keeps what an
// entry's Windows-1252 fields cannot hold.
EnvelopeJob JobOf(const QString& returnText, const QStringList& mailings, const QString& tagline = {},
                  bool typed = false) {
    EnvelopeJob job;
    job.ReturnText = returnText;
    job.Tagline = tagline;
    // A typed job keeps only the first mailing, in MailText, and leaves MailList empty; with no
    // mailings value(0) gives an empty string.
    if (typed) {
        job.MailText = mailings.value(0);
        return job;
    }
    for (const QString& mailing : mailings)
        job.MailList.push_back(AddressRecord::FromFields({}, mailing, ZipFromAddress(mailing), {}, {}));
    return job;
}

// The job through the program's own writer.
bool WriteOwn(QIODevice& out, const EnvelopeDefinition& d, const EnvelopeJob& job, const EnvelopeStyle& style,
              const QImage* logo = nullptr) {
    // The pages are built from the job here and handed over with the definition's standard page
    // setup and the style; WriteEnvelopeDocument's result is the only sign of success.
    const EnvelopePages pages(job);
    const EnvelopeDocument document{d, StandardPageSetup(d), pages, 1, style, logo};
    return WriteEnvelopeDocument(out, document);
}
bool WriteOwn(const QString& path, const EnvelopeDefinition& d, const EnvelopeJob& job, const EnvelopeStyle& style,
              const QImage* logo = nullptr) {
    QFile file(path);
    // If the file cannot be opened, && stops there and nothing is written.
    return file.open(QIODevice::WriteOnly) && WriteOwn(file, d, job, style, logo);
}

// The same pages through Qt's PDF writer, the reference for where things go.
bool WriteWithQt(const QString& path, const EnvelopeDefinition& d, const EnvelopeJob& job,
                 const EnvelopeStyle& style, const QImage* logo = nullptr) {
    const EnvelopePages pages(job);
    QPdfWriter writer(path);
    EnvelopePrintJob printJob(writer, d, StandardPageSetup(d));
    // The pages reach Qt's writer one AddEnvelope call at a time; the first refused page returns
    // false before Finish is ever called.
    for (size_t i = 0; i < pages.size(); ++i)
        if (!printJob.AddEnvelope(pages[i], style, logo)) return false;
    return printJob.Finish();
}

QString Output(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    // Waits at most 60000 ms and returns whatever standard output exists by then, so a tool that
    // hangs or cannot start yields short or empty text rather than stopping the test.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Producer(const QString& pdf) {
    for (const QString& line : Output("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Producer:")) return line.mid(9).trimmed();
    return {};
}

// The page drawn at 100 dpi, grey.
QImage Render(const QString& pdf, int page) {
    QTemporaryDir dir;
    // -singlefile makes pdftoppm write exactly page.pgm with no page number in the name, and -gray
    // makes it a grey map; QImage loads it before the temporary folder is removed on return.
    Output("pdftoppm", {"-r", "100", "-gray", "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
                     pdf, dir.filePath("page")});
    // A render that failed leaves no file, so this is a null image.
    return QImage(dir.filePath("page.pgm"));
}

// Pixels that differ by more than a third of the grey scale.
double DifferentPixels(const QImage& a, const QImage& b) {
    // Unequal sizes or a null first image count as every pixel differing, 1.0, so a page that
    // failed to render can never pass.
    if (a.size() != b.size() || a.isNull()) return 1;
    qint64 different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 85) ++different;
    // A share from 0 to 1; the test wants under 0.001, for example fewer than 400 differing pixels
    // on a 1000 x 400 image.
    return double(different) / (double(a.width()) * a.height());
}

QImage Logo() {
    QImage logo(60, 30, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    // The whole picture becomes opaque blue; the red square at alpha 90 is then blended over it,
    // so that area stays opaque but mixed.
    painter.fillRect(0, 0, 60, 30, QColor(0, 0, 160, 255));
    painter.fillRect(20, 5, 20, 20, QColor(200, 0, 0, 90));
    // Clear mode zeroes every pixel it paints whatever the brush, so columns 45 to 59 become fully
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(45, 0, 15, 30, Qt::transparent);
    return logo;
}

} // namespace

// Every word where Qt's writer puts it (within 0.001 in), the same pictures
// and lines, the text selectable and searchable: kerning, ligatures, accents, bold, italic,
// underline, a logo with see-through parts, a character from another face.
TEST(EnvelopeDocument, PagesMatchWhatQtsWriterMakes) {
    // Lines end in CR LF, the same separator the mailings use.
    const QString returnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
    struct Case {
        const char* what;
        QStringList mailings;
        const char* returnFace;
        const char* mailFace;
        bool bold, underline, logo, typed;
    } const cases[] = {
        {"kerning and ligatures",
         {"AVATAR Ty Wayne\r\nOffice Affiliates LLC\r\nSpringfield, IL 62704-1234", "Bravo Brown\r\n12 Elm St\r\nSpringfield, IL 62704"},
         "Liberation Sans", "Liberation Sans", false, false, true, false},
        {"accents, bold, underline",
         {QString::fromUtf8("J\u00fcrgen M\u00fcller\r\nOffice fluff\r\nGro\u00dfe Stra\u00dfe 7\r\n\u00c5ngstr\u00f6m, WA 98101")},
         "DejaVu Sans", "DejaVu Serif", true, true, false, false},
        {"a character from another face",
         {QString::fromUtf8("Checked \u2713 Box 7\r\nSpringfield, IL 62704")}, "Liberation Sans", "Liberation Sans", false,
         false, false, true},
    };
    QTemporaryDir dir;
    const QImage logo = Logo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvelopeStyle style;
        style.fonts[0].name = c.returnFace;
        style.fonts[1].name = c.mailFace;
        // fonts[2] is the only font set italic.
        style.fonts[2].name = c.returnFace;
        style.fonts[2].italic = true;
        style.fonts[1].bold = c.bold;
        style.fonts[1].underline = c.underline;
        style.logo.on = c.logo;
        // The third case is typed, so its check mark reaches the page as typed text and MailList
        // stays empty.
        const EnvelopeJob job = JobOf(returnText, c.mailings, "Thank you for your trust!", c.typed);
        const QString own = dir.filePath("own.pdf"), qt = dir.filePath("qt.pdf");
        // Both writers get identical inputs, including the same logo pointer or null.
        ASSERT_TRUE(WriteOwn(own, Com10(), job, style, c.logo ? &logo : nullptr));
        ASSERT_TRUE(WriteWithQt(qt, Com10(), job, style, c.logo ? &logo : nullptr));
        // The producer name shows the program's writer made this file rather than handing the job
        // to Qt's writer, the case the later test looks for.
        EXPECT_EQ(Producer(own), "Tolvane") << "the program's own writer";

        const auto ownPages = ReadPdf(own), qtPages = ReadPdf(qt);
        // One return text, so one page per mailing.
        ASSERT_EQ(ownPages.size(), size_t(c.mailings.size()));
        ASSERT_EQ(ownPages.size(), qtPages.size());
        for (size_t p = 0; p < ownPages.size(); ++p) {
            EXPECT_EQ(ownPages[p].width, qtPages[p].width);
            EXPECT_EQ(ownPages[p].height, qtPages[p].height);
            // Asserted rather than expected, so the word loop below never indexes past the shorter
            // list.
            ASSERT_EQ(ownPages[p].words.size(), qtPages[p].words.size()) << "page " << p;
            for (size_t w = 0; w < qtPages[p].words.size(); ++w) {
                const Word &got = ownPages[p].words[w], &want = qtPages[p].words[w];
                const std::string where = "page " + std::to_string(p) + " " + want.text.toStdString();
                // Qt's writer gives a ligature's glyph as the ligature's
                // character ("\uFB00"), the program's as its letters.
                EXPECT_EQ(got.text, want.text.normalized(QString::NormalizationForm_KC)) << where;
                // 0.001 in at 72 points per inch is 0.072 pt.
                constexpr double kPoints = 0.001 * 72;
                EXPECT_NEAR(got.xMin, want.xMin, kPoints) << where;
                EXPECT_NEAR(got.xMax, want.xMax, kPoints) << where;
                EXPECT_NEAR(got.yMin, want.yMin, kPoints) << where;
                EXPECT_NEAR(got.yMax, want.yMax, kPoints) << where;
            }
            // pdftoppm counts pages from 1, hence p + 1.
            EXPECT_LT(DifferentPixels(Render(own, int(p) + 1), Render(qt, int(p) + 1)), 0.001) << "page " << p;
        }
        // Every word of the mailing can be found in the text a reader takes out.
        const QString text = Output("pdftotext", {own, "-"});
        for (const QString& mailing : c.mailings)
            for (const QString& word : mailing.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                EXPECT_TRUE(text.contains(word)) << word.toStdString();
    }
}

TEST(EnvelopeDocument, EmbedsTheGlyphsItDrewWithTheirText) {
    QTemporaryDir dir;
    EnvelopeStyle style;
    // One upright face for return and mailing plus the italic third font should give exactly two
    // embedded faces.
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    style.fonts[2].italic = true;
    const QString pdf = dir.filePath("own.pdf");
    ASSERT_TRUE(WriteOwn(pdf, Com10(), JobOf("Acme", {"Jane Roe\r\nSpringfield, IL 62704"}, "Thanks"), style));
    QStringList faces;
    // pdffonts prints a column header and a dashed rule before the fonts, which mid(2) skips;
    // blank lines are passed over.
    for (const QString& line : Output("pdffonts", {pdf}).split('\n').mid(2)) {
        if (line.trimmed().isEmpty()) continue;
        // The first column is the font name; a subset name carries a tag and '+' in front, which
        // section('+', -1) cuts off, leaving a name without '+' unchanged.
        faces << line.section(' ', 0, 0).section('+', -1);
        EXPECT_TRUE(line.contains("CID TrueType")) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(" yes +yes +yes "))) << "embedded, subset, text: " << line.toStdString();
    }
    // Sorting removes dependence on pdffonts' order; a face embedded twice would show as a third
    // entry and fail the comparison.
    faces.sort();
    EXPECT_EQ(faces, QStringList({"LiberationSans", "LiberationSans-Italic"}));
}

// A face without TrueType outlines (here CFF) would leave text that cannot
// be selected, and a face without the bold asked for needs the bold Qt
// makes up: such a job goes to Qt's writer.
TEST(EnvelopeDocument, WhatItCannotSetGoesToQtsWriter) {
    struct Case {
        const char* face;
        bool bold;
    } const cases[] = {{"Nimbus Sans", false}, {"DejaVu Math TeX Gyre", true}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        EnvelopeStyle style;
        style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = c.face;
        style.fonts[1].bold = c.bold;
        const QString pdf = dir.filePath("job.pdf");
        ASSERT_TRUE(WriteOwn(pdf, Com10(), JobOf("Acme", {"Jane Roe\r\nSpringfield, IL 62704"}), style)) << c.face;
        // Another producer name means the job went to Qt's writer, and the word must still be
        // found as text.
        EXPECT_NE(Producer(pdf), "Tolvane") << c.face;
        const auto pages = ReadPdf(pdf);
        ASSERT_EQ(pages.size(), 1u) << c.face;
        EXPECT_NE(FindWord(pages[0], "Roe"), nullptr) << c.face;
    }
}

namespace {
// Takes `room` bytes, then refuses.
class FillingDevice : public QIODevice {
public:
    // Opened write-only at construction, so it is ready when handed to the writer.
    explicit FillingDevice(qint64 room) : m_room(room) { open(WriteOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    // The device only takes writes.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        // A write bigger than what is left fails whole and leaves the room as it was: with room
        // 10, writing 4 leaves 6, then writing 7 returns -1 and 6 remain.
        if (size > m_room) return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};
} // namespace

TEST(EnvelopeDocument, AWriteTheDeviceRefusesFailsTheDocument) {
    QStringList mailings;
    // For every room below to be too small, the 300 three-line pages must need more than 150000
    // bytes in all.
    for (int i = 0; i < 300; ++i) mailings << QString("Client %1\r\n%2 Oak Ave\r\nSpringfield, IL 62704").arg(i).arg(i + 100);
    const EnvelopeJob job = JobOf("Acme Tax Service", mailings);
    EnvelopeStyle style;
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    // Room 0 refuses the very first write and the larger rooms run out later in the document; each
    // must make WriteOwn return false.
    for (const qint64 room : {qint64(0), qint64(10), qint64(70000), qint64(150000)}) {
        FillingDevice device(room);
        EXPECT_FALSE(WriteOwn(device, Com10(), job, style)) << room;
    }
    // 1 << 30 is 1073741824 bytes, room for the whole job, so here the same job must succeed.
    FillingDevice roomy(qint64(1) << 30);
    EXPECT_TRUE(WriteOwn(roomy, Com10(), job, style));
}
