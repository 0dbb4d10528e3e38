/*
 * Checks where the envelope's blocks land and how they are drawn. PrinterPositions and
 * PreviewPositions turn an envelope definition, logo settings and, for a printer, its offsets into
 * positions in inches. DrawEnvelope then draws the return address, tagline, logo, white panel,
 * mailing address and barcode from those positions onto a surface. Most checks read a
 * RecordingSurface, which keeps every text, bar, panel and picture it is asked to draw. The colour
 * check paints through a PainterSurface onto a real image. The preview's sizing, the normalising
 * of logo settings and the bar sizes under extreme scales are checked alongside.
 */
#include "app/MainSettings.h"
#include "definitions/Envelopes.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/PainterSurface.h"
#include "envelope/PreviewGeometry.h"
#include "envelope/basPostNet.h"
#include "support/RecordingSurface.h"
#include "support/TestDefinitions.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Bars are recorded in device pixels, so the bar checks multiply inches by this.
constexpr double kPpi = 600;

EnvelopeDefinition Com10() { return TestDefinition(); }

// Three lines per block, split at CRLF. The barcode text equals the mailing address's ZIP, so the
// barcode is printed.
EnvelopeContent Content() {
    EnvelopeContent c;
    c.returnText = "Acme Tax\r\n1 Main St\r\nAnytown, ST 12345";
    c.mailText = "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704";
    c.barcodeText = "62704";
    return c;
}

// Fonts of 12, 14 and 12 points: on the recording surface a line is
// 1.2 x size / 72 inches high.
constexpr double kRetLine = 1.2 * 12 / 72, kMailLine = 1.2 * 14 / 72, kTagLine = 1.2 * 12 / 72;

struct Drawn {
    // One unit per inch, so text positions read straight in inches while bars come out in pixels.
    RecordingSurface page{kPpi, kPpi, 1};
};

// Each call draws on a fresh surface for the printer at scale 1, from the given positions.
Drawn Print(const EnvelopePositions& at, const EnvelopeContent& content, const EnvelopeStyle& style,
            const QImage* logo = nullptr) {
    Drawn d;
    DrawEnvelope(d.page, EnvelopeTarget::Printer, 1, at, content, style, logo);
    return d;
}

// Solid black; only its pixel proportions matter to the layout.
QImage Logo(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

FontSpec Font(const char* name, double size, bool bold, bool italic, quint32 color) {
    FontSpec f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.color = color;
    return f;
}

// Three fonts that differ in every property the layout could mix up.
FontSet DistinctFonts() {
    // Sizes of 10, 16 and 9 points; one font regular, one bold, one italic; and the colours
    // 0x0000FF, 0x00FF00 and 0xFF0000 in the 0x00BBGGRR order.
    return {Font("Liberation Serif", 10, false, false, 0x0000FF),
            Font("DejaVu Sans", 16, true, false, 0x00FF00), Font("Courier New", 9, false, true, 0xFF0000)};
}

} // namespace

TEST(Layout, PrinterOffsetsAreClampedAndAdjustmentsAdded) {
    EnvelopeDefinition d = Com10();
    d.HorzAdj = 0.1f;
    d.VertAdj = -0.05f;
    LogoSettings logo;
    logo.setLeft = 1;
    logo.setTop = 0.5;
    // With no offsets: return 0.25 + 0.1 and 0.25 - 0.05, mailing 4.0 + 0.1 and 2.0 - 0.05, logo 1
    // + 0.1 and 0.5 - 0.05. Offsets of 0.3 come off before the adjustment, so mailing becomes 4.0
    // - 0.3 + 0.1 = 3.8 and 2.0 - 0.3 - 0.05 = 1.65, and the logo 0.8 and 0.15.
    const struct {
        double offX, offY;
        double retX, retY, mailX, mailY, logoLeft, logoTop;
    } cases[] = {
        {0, 0, 0.35, 0.2, 4.1, 1.95, 1.1, 0.45},
        {0.3, 0.3, 0.1, -0.05, 3.8, 1.65, 0.8, 0.15}, // return X and Y: max(0, 0.25 - 0.3) + adjustment
    };
    for (const auto& c : cases) {
        const EnvelopePositions p = PrinterPositions(d, logo, c.offX, c.offY);
        EXPECT_NEAR(p.retX, c.retX, 1e-6);
        EXPECT_NEAR(p.retY, c.retY, 1e-6);
        EXPECT_NEAR(p.mailX, c.mailX, 1e-6);
        EXPECT_NEAR(p.mailY, c.mailY, 1e-6);
        EXPECT_NEAR(p.logoLeft, c.logoLeft, 1e-6) << "the set logo position is not limited to 0";
        EXPECT_NEAR(p.logoTop, c.logoTop, 1e-6);
    }
    // The preview applies neither adjustment nor offset: the definition's and logo's positions
    // stand as set.
    const EnvelopePositions preview = PreviewPositions(d, logo);
    EXPECT_FLOAT_EQ(preview.retX, 0.25f);
    EXPECT_FLOAT_EQ(preview.mailY, 2.0f);
    EXPECT_EQ(preview.logoLeft, 1.0);
}

TEST(Layout, BlocksWithoutALogo) {
    EnvelopeStyle style;
    // Empty logo settings, so there is no picture and no panel.
    const Drawn d = Print(PreviewPositions(Com10(), {}), Content(), style);
    const auto* first = d.page.Find("Acme Tax");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at, QPointF(0.25, 0.25));
    // The third line sits two line heights down: 0.25 + 2 x 0.2 = 0.65.
    EXPECT_NEAR(d.page.Find("Anytown, ST 12345")->at.y(), 0.25 + 2 * kRetLine, 1e-9);
    EXPECT_EQ(d.page.Find("Jane Doe")->at, QPointF(4.0, 2.0));
    EXPECT_EQ(d.page.Find("Jane Doe")->font.name, "Arial");
    EXPECT_TRUE(d.page.panels.empty()) << "no logo, no white panel";
    // Barcode below: 0.125 under the last mailing line.
    ASSERT_EQ(d.page.rects.size(), 32u);
    EXPECT_NEAR(d.page.rects.front().rect.left(), 4.0 * kPpi, 1e-6);
    // 2.0 + 3 x 0.233 + 0.125 = 2.825 inches, which is 1695 pixels.
    EXPECT_NEAR(d.page.rects.front().rect.top(), (2.0 + 3 * kMailLine + 0.125) * kPpi, 1e-6);
}

TEST(Layout, BarcodeAboveStartsAQuarterInchAboveTheMailingAddress) {
    EnvelopeStyle style;
    style.barcodePos = 1;
    const Drawn d = Print(PreviewPositions(Com10(), {}), Content(), style);
    ASSERT_EQ(d.page.rects.size(), 32u);
    // Position 1 is above the address: the top is at 2.0 - 0.25 = 1.75 inches, 1050 pixels.
    EXPECT_NEAR(d.page.rects.front().rect.top(), 1.75 * kPpi, 1e-6);
    EXPECT_NEAR(d.page.rects.front().rect.bottom(), (1.75 + 0.125) * kPpi, 1e-6)
        << "bottom 0.125 above the first line";
}

TEST(Layout, WhichBarcodesArePrinted) {
    // 52 bars for ZIP+4: nine digits and the check digit at five bars each, plus two frame bars.
    // Position 3 turns the barcode off.
    const struct {
        const char* barcode;
        int position;
        size_t bars;
    } cases[] = {
        {"62704", 2, 32}, {"62704-1234", 2, 52}, // begins with the address's ZIP
        {"", 2, 0},       {"12345", 2, 0},       // empty, or another ZIP
        {"62704", 3, 0},                         // position none
    };
    for (const auto& c : cases) {
        EnvelopeContent content = Content();
        content.barcodeText = c.barcode;
        EnvelopeStyle style;
        style.barcodePos = c.position;
        EXPECT_EQ(Print(PreviewPositions(Com10(), {}), content, style).page.rects.size(), c.bars)
            << c.barcode;
    }
    // An address without a ZIP takes any barcode text.
    EnvelopeContent noZip = Content();
    noZip.mailText = "Jane Doe\r\nSomewhere";
    noZip.barcodeText = "12345";
    // The default style draws it, with 32 bars as for a matching text.
    EXPECT_EQ(Print(PreviewPositions(Com10(), {}), noZip, EnvelopeStyle{}).page.rects.size(), 32u);
}

TEST(Layout, WhitePanelMakesRoomForTheBarcodeOnlyWhenItMatches) {
    const QImage logo = Logo(100, 100);
    // Only the five-digit text equal to the ZIP gets the extra 0.25 inch above the panel. The
    // ZIP+4 text is printed without that room.
    for (const char* barcode : {"62704", "62704-1234"}) {
        EnvelopeContent content = Content();
        content.barcodeText = barcode;
        EnvelopeStyle style;
        style.logo.on = true;
        style.barcodePos = 1;
        const Drawn d = Print(PreviewPositions(Com10(), {}), content, style, &logo);
        ASSERT_EQ(d.page.panels.size(), 1u);
        const QRectF panel = d.page.panels[0].rect;
        const bool room = QString(barcode) == "62704";
        // The panel top is 2.0 - 0.25, and a further 0.25 up with room: 1.75 or 1.5.
        EXPECT_NEAR(panel.top(), 2.0 - 0.25 - (room ? 0.25 : 0), 1e-9) << barcode;
        // Three mailing lines of 0.7 inch, plus 0.25 above and below, plus the room: 1.2 or 1.45.
        EXPECT_NEAR(panel.height(), 3 * kMailLine + 0.5 + (room ? 0.25 : 0), 1e-9) << barcode;
        // The panel starts 0.25 left of the mailing address at 4.0.
        EXPECT_NEAR(panel.left(), 3.75, 1e-9);
        EXPECT_EQ(d.page.panels[0].color, QColor(Qt::white));
        EXPECT_FALSE(d.page.rects.empty()) << "the barcode is printed either way";
    }
}

TEST(Layout, LogoPlacements) {
    const QImage logo = Logo(200, 100); // twice as wide as high
    EnvelopeContent content = Content();
    content.tagline = "Thanks";
    // 0.6 inch for three lines of 0.2 inch.
    const double retH = 3 * kRetLine;
    // Placements 0 to 3 put the logo left of the text, above it, below it, or at the set position
    // 1.5, 0.5. Tagline rule 0 keeps the tagline under the return address; rule 1 puts it at the
    // left margin under the logo. The 2:1 logo is 0.6 + 0.125 + 0.2 = 0.925 high and 1.85 wide
    // when the tagline counts, or 0.6 by 1.2 when it does not.
    const struct {
        int position;
        int tagline;
        QRectF logoRect;
        QPointF text;
        QPointF tag;
    } cases[] = {
        // Autosize with the tagline kept: as tall as the lines, the gap and the tagline.
        {0, 0, QRectF(0.25, 0.25, 2 * (retH + 0.125 + kTagLine), retH + 0.125 + kTagLine),
         QPointF(0.25 + 2 * (retH + 0.125 + kTagLine) + 0.125, 0.25),
         QPointF(0.25 + 2 * (retH + 0.125 + kTagLine) + 0.125, 0.25 + retH + 0.125)},
        {0, 1, QRectF(0.25, 0.25, 2 * retH, retH), QPointF(0.25 + 2 * retH + 0.125, 0.25),
         QPointF(0.25, 0.25 + retH + 0.125)},
        {1, 0, QRectF(0.25, 0.25, 2 * (retH + 0.125 + kTagLine), retH + 0.125 + kTagLine),
         QPointF(0.25, 0.25 + retH + 0.125 + kTagLine + 0.125),
         QPointF(0.25, 0.25 + retH + 0.125 + kTagLine + 0.125 + retH + 0.125)},
        {2, 0,
         QRectF(0.25, 0.25 + retH + 0.125 + kTagLine + 0.125, 2 * (retH + 0.125 + kTagLine),
                retH + 0.125 + kTagLine),
         QPointF(0.25, 0.25), QPointF(0.25, 0.25 + retH + 0.125)},
        {2, 1, QRectF(0.25, 0.25 + retH + 0.125, 2 * retH, retH), QPointF(0.25, 0.25),
         QPointF(0.25, 0.25 + retH + 0.125 + retH + 0.125)},
        {3, 1, QRectF(1.5, 0.5, 2 * (retH + 0.125 + kTagLine), retH + 0.125 + kTagLine), QPointF(0.25, 0.25),
         QPointF(0.25, 0.25 + retH + 0.125)}, // rule 1 acts as rule 0 with placement 3
    };
    for (const auto& c : cases) {
        EnvelopeStyle style;
        style.logo.on = true;
        style.logo.position = c.position;
        style.logo.tagline = c.tagline;
        style.logo.setLeft = 1.5;
        style.logo.setTop = 0.5;
        // The preview positions carry the logo's set position through, which placement 3 uses.
        const Drawn d = Print(PreviewPositions(Com10(), style.logo), content, style, &logo);
        ASSERT_EQ(d.page.pictures.size(), 1u);
        const QRectF r = d.page.pictures[0].rect;
        const QString what = QString("placement %1, tagline %2").arg(c.position).arg(c.tagline);
        EXPECT_NEAR(r.left(), c.logoRect.left(), 1e-9) << what.toStdString();
        EXPECT_NEAR(r.top(), c.logoRect.top(), 1e-9) << what.toStdString();
        EXPECT_NEAR(r.width(), c.logoRect.width(), 1e-9) << what.toStdString();
        EXPECT_NEAR(r.height(), c.logoRect.height(), 1e-9) << what.toStdString();
        EXPECT_NEAR(d.page.Find("Acme Tax")->at.x(), c.text.x(), 1e-9) << what.toStdString();
        EXPECT_NEAR(d.page.Find("Acme Tax")->at.y(), c.text.y(), 1e-9) << what.toStdString();
        EXPECT_NEAR(d.page.Find("Thanks")->at.x(), c.tag.x(), 1e-9) << what.toStdString();
        EXPECT_NEAR(d.page.Find("Thanks")->at.y(), c.tag.y(), 1e-9) << what.toStdString();
    }
}

// Logo left of the return address (placement 0) under each sizing rule, with
// the tagline kept with the text (0) or at the margin below the logo (1). The
// picture is square.
TEST(Layout, LogoSizingRulesAndTheTaglineBelowIt) {
    const QImage logo = Logo(100, 100);
    EnvelopeContent content = Content();
    content.tagline = "Thanks";
    // autoH is 0.6 + 0.125 + 0.2 = 0.925.
    const double retH = 3 * kRetLine, autoH = retH + 0.125 + kTagLine;
    // Size 1 takes the set height and size 2 the set width, each falling back to the automatic
    // size when 0. The text always starts 0.125 right of the logo, and with tagline rule 0 the
    // tagline does too.
    const struct {
        const char* what;
        int size;
        double setHeight, setWidth;
        int tagline;
        double logoSide; // width and height
        QPointF tag;
    } cases[] = {
        {"set height 1", 1, 1.0, 0, 0, 1.0, QPointF(0.25 + 1.125, 0.25 + retH + 0.125)},
        {"set height 0: automatic", 1, 0, 0, 0, autoH, QPointF(0.25 + autoH + 0.125, 0.25 + retH + 0.125)},
        {"set width 0.5", 2, 0, 0.5, 0, 0.5, QPointF(0.25 + 0.625, 0.25 + retH + 0.125)},
        {"set width 0: automatic", 2, 0, 0, 0, autoH, QPointF(0.25 + autoH + 0.125, 0.25 + retH + 0.125)},
        {"automatic, tagline below", 0, 0, 0, 1, retH, QPointF(0.25, 0.25 + retH + 0.125)},
        // Below the taller of text and logo.
        {"logo taller than the text", 1, 1.0, 0, 1, 1.0, QPointF(0.25, 0.25 + 1.0 + 0.125)},
        {"logo shorter than the text", 1, 0.25, 0, 1, 0.25, QPointF(0.25, 0.25 + retH + 0.125)},
    };
    for (const auto& c : cases) {
        EnvelopeStyle style;
        style.logo.on = true;
        style.logo.size = c.size;
        style.logo.setHeight = c.setHeight;
        style.logo.setWidth = c.setWidth;
        style.logo.tagline = c.tagline;
        const Drawn d = Print(PreviewPositions(Com10(), {}), content, style, &logo);
        ASSERT_EQ(d.page.pictures.size(), 1u) << c.what;
        EXPECT_NEAR(d.page.pictures[0].rect.left(), 0.25, 1e-9) << c.what;
        EXPECT_NEAR(d.page.pictures[0].rect.top(), 0.25, 1e-9) << c.what;
        EXPECT_NEAR(d.page.pictures[0].rect.width(), c.logoSide, 1e-9) << c.what;
        EXPECT_NEAR(d.page.pictures[0].rect.height(), c.logoSide, 1e-9) << c.what;
        EXPECT_NEAR(d.page.Find("Acme Tax")->at.x(), 0.25 + c.logoSide + 0.125, 1e-9) << c.what;
        EXPECT_NEAR(d.page.Find("Acme Tax")->at.y(), 0.25, 1e-9) << c.what;
        EXPECT_NEAR(d.page.Find("Thanks")->at.x(), c.tag.x(), 1e-9) << c.what;
        EXPECT_NEAR(d.page.Find("Thanks")->at.y(), c.tag.y(), 1e-9) << c.what;
    }
}

// Each block in its own font: sizes decide the heights, the logo's automatic
// height included, and every line carries its block's font.
TEST(Layout, EachBlockInItsOwnFont) {
    const QImage logo = Logo(100, 100);
    EnvelopeContent content = Content();
    content.tagline = "Thanks";
    EnvelopeStyle style;
    style.fonts = DistinctFonts();
    style.logo.on = true;
    const Drawn d = Print(PreviewPositions(Com10(), {}), content, style, &logo);
    // Lines of 10, 16 and 9 points: about 0.167, 0.267 and 0.15 inch.
    const double retLine = 1.2 * 10 / 72, mailLine = 1.2 * 16 / 72, tagLine = 1.2 * 9 / 72;
    // 0.5 + 0.125 + 0.15 = 0.775, so the automatic logo height follows the return and tagline
    // fonts, not the defaults.
    const double logoH = 3 * retLine + 0.125 + tagLine;
    ASSERT_EQ(d.page.pictures.size(), 1u);
    EXPECT_NEAR(d.page.pictures[0].rect.height(), logoH, 1e-9);
    const struct {
        const char* line;
        int font;
        QPointF at;
    } cases[] = {
        {"Acme Tax", 0, QPointF(0.25 + logoH + 0.125, 0.25)},
        {"Anytown, ST 12345", 0, QPointF(0.25 + logoH + 0.125, 0.25 + 2 * retLine)},
        {"Thanks", 2, QPointF(0.25 + logoH + 0.125, 0.25 + 3 * retLine + 0.125)},
        {"Jane Doe", 1, QPointF(4.0, 2.0)},
        {"Springfield, IL 62704", 1, QPointF(4.0, 2.0 + 2 * mailLine)},
    };
    for (const auto& c : cases) {
        const auto* text = d.page.Find(c.line);
        ASSERT_NE(text, nullptr) << c.line;
        // Each line is compared with its block's whole FontSpec, so a mix-up of any property
        // between blocks fails.
        EXPECT_EQ(text->font, style.fonts[size_t(c.font)]) << c.line << " in font " << c.font + 1;
        EXPECT_NEAR(text->at.x(), c.at.x(), 1e-9) << c.line;
        EXPECT_NEAR(text->at.y(), c.at.y(), 1e-9) << c.line;
    }
    ASSERT_FALSE(d.page.rects.empty());
    // 2.0 + 3 x 0.267 + 0.125 = 2.925 inches.
    EXPECT_NEAR(d.page.rects.front().rect.top(), (2.0 + 3 * mailLine + 0.125) * kPpi, 1e-6)
        << "the barcode below the mailing lines of font 2";
}

// Font colours are 0x00BBGGRR. Each block alone on a white page: every
// pixel it inks is its colour blended with white, so the colour's full
// channel stays at 255 and the two empty channels stay equal.
TEST(Layout, FontColoursAreBlueGreenRed) {
    const struct {
        const char* what;
        // Points at the one block filled in, so each case draws a single block on an otherwise
        // empty envelope.
        QString EnvelopeContent::*block;
        const char* text;
        QRgb ink;
    } cases[] = {
        {"return address, font 1 0x0000FF", &EnvelopeContent::returnText, "Acme Tax\r\n1 Main St",
         qRgb(255, 0, 0)},
        {"mailing address, font 2 0x00FF00", &EnvelopeContent::mailText, "Jane Doe\r\n2 Oak Ave",
         qRgb(0, 255, 0)},
        {"tagline, font 3 0xFF0000", &EnvelopeContent::tagline, "Thanks", qRgb(0, 0, 255)},
    };
    for (const auto& c : cases) {
        EnvelopeContent content;
        content.*c.block = c.text;
        QImage page(912, 396, QImage::Format_RGB32); // 9.5 x 4.125 inches at 96 pixels an inch
        page.fill(Qt::white);
        {
            // The painter lives in this block, so its painting is finished before the pixels are
            // read.
            QPainter painter(&page);
            PainterSurface surface(painter, 96, 96, 1);
            EnvelopeStyle style;
            style.fonts = DistinctFonts();
            DrawEnvelope(surface, EnvelopeTarget::Printer, 1, PreviewPositions(Com10(), {}), content, style,
                         nullptr);
        }
        // strongest starts at white's 255 and falls to the darkest empty channel seen. Only the
        // first stray colour is kept for the message.
        int inked = 0, other = 0, strongest = 255;
        QColor otherColour;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                if (p == qRgb(255, 255, 255)) continue;
                const int channels[3] = {qRed(p), qGreen(p), qBlue(p)};
                const int full[3] = {qRed(c.ink), qGreen(c.ink), qBlue(c.ink)};
                int empty = -1;
                bool tint = true;
                // The channel the ink fills must stay at 255. The first of the other two sets the
                // level the last one must match.
                for (int n = 0; n < 3; ++n) {
                    if (full[n] == 255)
                        tint = tint && channels[n] == 255;
                    else if (empty < 0)
                        empty = channels[n];
                    else
                        tint = tint && channels[n] == empty;
                }
                if (tint) {
                    ++inked;
                    strongest = std::min(strongest, empty);
                } else if (other++ == 0) {
                    otherColour = QColor(p);
                }
            }
        EXPECT_GT(inked, 20) << c.what;
        // A value below 64 shows that some pixels come close to the pure colour rather than only
        // faint edges.
        EXPECT_LT(strongest, 64) << c.what << ": some pixels in the full colour";
        EXPECT_EQ(other, 0) << c.what << ": pixels of another colour, such as "
                            << otherColour.name().toStdString();
    }
}

TEST(Layout, SettingsNormalisation) {
    // Size 1 with a set height of 0, and size 2 with a set width at or below 0, fall back to size
    // 0, automatic; positive set sizes keep their option. Transparency of 50 or 99 is kept, while
    // -3, 100 and 150 become 0.
    const struct {
        int sizeOption;
        double setHeight, setWidth;
        int transparency;
        int sizeAfter, transparencyAfter;
    } cases[] = {{1, 0, 0, 150, 0, 0},
                 {1, 0.5, 0, 50, 1, 50},
                 {2, 1, -1, 99, 0, 99},
                 {2, 0, 2, -3, 2, 0},
                 {0, 0, 0, 100, 0, 0}};
    for (const auto& c : cases) {
        LogoSettings logo;
        logo.size = c.sizeOption;
        logo.setHeight = c.setHeight;
        logo.setWidth = c.setWidth;
        logo.transparency = c.transparency;
        NormaliseLogoSettings(logo);
        EXPECT_EQ(logo.size, c.sizeAfter);
        EXPECT_EQ(logo.transparency, c.transparencyAfter);
    }
}

TEST(Layout, SetHeightZeroDrawsAtTheAutomaticHeight) {
    const QImage logo = Logo(100, 100);
    EnvelopeStyle style;
    style.logo.on = true;
    style.logo.size = 1;
    style.logo.setHeight = 0;
    const Drawn d = Print(PreviewPositions(Com10(), {}), Content(), style, &logo);
    ASSERT_EQ(d.page.pictures.size(), 1u);
    // With no tagline the automatic height is only the three return lines, 0.6 inch, with no 0.125
    // gap.
    EXPECT_NEAR(d.page.pictures[0].rect.height(), 3 * kRetLine, 1e-9);
}

TEST(Layout, PreviewScalesAndShowsMultipleAddresses) {
    // 1440 units an inch, so at scale 0.5 an inch is 720 units.
    RecordingSurface preview(96, 96, 1440);
    EnvelopeContent content = Content();
    content.returnMultiple = true;
    // With returnMultiple set, the return block's text is replaced by the marker line at the
    // return position.
    content.returnText = "2 Address Entries Selected.";
    EnvelopeStyle style;
    style.forceCaps = true;
    DrawEnvelope(preview, EnvelopeTarget::Preview, 0.5, PreviewPositions(Com10(), {}), content, style,
                 nullptr);
    const auto* multi = preview.Find("MULTIPLE ADDRESSES");
    ASSERT_NE(multi, nullptr);
    // 0.25 x 1440 x 0.5 = 180 units each way.
    EXPECT_EQ(multi->at, QPointF(0.25 * 1440 * 0.5, 0.25 * 1440 * 0.5));
    EXPECT_NE(preview.Find("JANE DOE"), nullptr) << "Force Uppercase";
    EXPECT_EQ(preview.Find("Jane Doe"), nullptr);
    EXPECT_EQ(preview.Find("JANE DOE")->at, QPointF(4 * 720, 2 * 720));
    ASSERT_FALSE(preview.rects.empty());
    EXPECT_EQ(preview.rects[0].rect.width(), 1) << "bars at preview scale";
}

TEST(Layout, PreviewPanelFollowsTheMismatchMarking) {
    const QImage logo = Logo(100, 100);
    for (bool mismatch : {false, true}) {
        RecordingSurface preview(96, 96, 1440);
        EnvelopeContent content = Content();
        content.barcodeMismatch = mismatch;
        EnvelopeStyle style;
        style.logo.on = true;
        DrawEnvelope(preview, EnvelopeTarget::Preview, 1, PreviewPositions(Com10(), {}), content, style,
                     &logo, QColor(250, 250, 240));
        ASSERT_EQ(preview.panels.size(), 1u);
        // A marked mismatch drops the 0.25 inch of barcode room: 1.2 or 1.45 inches, times 1440.
        EXPECT_NEAR(preview.panels[0].rect.height(), (3 * kMailLine + 0.5 + (mismatch ? 0 : 0.25)) * 1440,
                    1e-6);
        EXPECT_EQ(preview.panels[0].color, QColor(250, 250, 240)) << "the preview's background";
    }
}

TEST(PreviewGeometry, SizeAndStamp) {
    // Room of 9000 x 6000 twips for a 9.5 x 4.125 envelope: width decides.
    const PreviewGeometry g = SizePreview(9.5, 4.125, 9000, 6000, QSize(200, 240));
    // A scale of about 0.658 makes the envelope 9000 wide and about 3908 high, which fits in 6000.
    EXPECT_NEAR(g.scale, 9000.0 / 1440 / 9.5, 1e-12);
    EXPECT_NEAR(g.size.width(), 9000, 1e-9);
    const double inch = 1440 * g.scale;
    EXPECT_NEAR(g.stamp.height(), inch, 1e-9) << "a taller stamp is one inch high";
    EXPECT_NEAR(g.stamp.width(), inch * 200 / 240, 1e-9);
    // The stamp's right edge is 0.25 inch in from the envelope's right, and its top 0.25 inch
    // down.
    EXPECT_NEAR(g.stamp.right(), 9000 - 0.25 * inch, 1e-9);
    EXPECT_NEAR(g.stamp.top(), 0.25 * inch, 1e-9);

    // Zero sizes fall back to a 9 by 6 envelope.
    const PreviewGeometry none = SizePreview(0, 0, 9000, 9000, QSize(240, 200));
    EXPECT_EQ(none.envWidth, 9);
    EXPECT_EQ(none.envHeight, 6);
    EXPECT_NEAR(none.stamp.width(), 1440 * none.scale, 1e-9) << "a wider stamp is one inch wide";
    // For 9 by 6 in 1000 by 8640 the width gives the smaller scale, so it decides.
    EXPECT_NEAR(SizePreview(9, 6, 1000, 8640, {}).scale, 1000.0 / 1440 / 9, 1e-12);
}

TEST(PreviewGeometry, SizesOutOfRangeShowTheDefaultEnvelope) {
    // NaN, both infinities, a negative, a denormal, a tiny and a huge size, tried in each
    // dimension.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, -9.5, 1e-320, 1e-30, 1e30}) {
        for (const auto& [width, height] : {std::pair{bad, 4.125}, std::pair{9.5, bad}}) {
            const PreviewGeometry g = SizePreview(width, height, 9000, 6000, QSize(200, 240));
            EXPECT_EQ(g.envWidth, 9) << width << " x " << height;
            EXPECT_EQ(g.envHeight, 6) << width << " x " << height;
            // The default 9 by 6 in 9000 by 6000 scales by 1000 / 1440 in both directions.
            EXPECT_NEAR(g.scale, 6000.0 / 1440 / 6, 1e-12) << width << " x " << height;
        }
    }
}

// Positions out of a damaged definition or settings never reach the
// drawing's conversions to device units as anything but finite inches.
TEST(Layout, PositionsThatAreNotNumbersStayOnThePage) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    EnvelopeDefinition d = Com10();
    d.RetX = nan;
    d.RetY = -inf;
    d.MailX = 1e30f;
    d.HorzAdj = inf;
    d.VertAdj = nan;
    MainSettings settings;
    settings.LogoSetLeft = HUGE_VAL;
    settings.LogoSetTop = std::nan("");
    const LogoSettings logo = LogoSettingsOf(settings);
    // A NaN printer offset as well, and both position routines are checked.
    for (const EnvelopePositions& p : {PrinterPositions(d, logo, 0.25, nan), PreviewPositions(d, logo)}) {
        for (const double v : {p.retX, p.retY, p.mailX, p.mailY, p.logoLeft, p.logoTop}) {
            EXPECT_TRUE(std::isfinite(v)) << v;
            EXPECT_LE(std::abs(v), 2 * EnvelopeDefinition::kMaxInches) << v;
        }
    }
    // The preview has no adjustments, so the 1e30 mailing X comes out exactly at kMaxInches.
    EXPECT_EQ(PreviewPositions(d, logo).mailX, EnvelopeDefinition::kMaxInches);
}

TEST(Postnet, BarsOfARunawayScaleStayWithinInt) {
    // Huge, infinite and NaN scales.
    for (const double scale : {1e12, 1e30, HUGE_VAL, std::nan("")}) {
        const PostnetBars bars = PostnetBarSizes(600, 600, scale);
        for (const int size : {bars.barWidth, bars.gap, bars.fullHeight, bars.halfHeight}) {
            EXPECT_GE(size, 0) << scale;
            EXPECT_LE(size, 1000000) << scale;
        }
    }
}

namespace {

EnvelopeContent ImbContent(const char* barcode) {
    EnvelopeContent content = Content();
    content.barcodeText = barcode;
    // A tracking code that encodes: the same Barcode ID, service type, Mailer ID and serial the
    // settings screen accepts.
    content.tracking = {"01", "234", "567094", "987654321"};
    return content;
}

} // namespace

// The kind follows the same rules as POSTNET: the barcode text that belongs
// to the address, at the chosen position, through the one drawing routine.
TEST(Layout, EachKindOfBarcodeAtTheChosenPosition) {
    // Intelligent Mail takes a routing code of 5, 9 or 11 digits from the barcode text; 7 digits
    // give none. The barcode has 65 bars whatever the routing code's length.
    const struct {
        BarcodeKind kind;
        const char* barcode;
        int position;
        size_t bars;
    } cases[] = {
        {BarcodeKind::IntelligentMail, "62704", 2, 65},
        {BarcodeKind::IntelligentMail, "62704-1234", 1, 65},
        {BarcodeKind::IntelligentMail, "62704-123401", 2, 65},
        {BarcodeKind::IntelligentMail, "62704-12", 2, 0}, // no routing code
        {BarcodeKind::IntelligentMail, "12345", 2, 0},    // another ZIP
        {BarcodeKind::IntelligentMail, "", 2, 0},
        {BarcodeKind::IntelligentMail, "62704", 3, 0},
        {BarcodeKind::None, "62704", 2, 0},
        {BarcodeKind::Postnet, "62704", 2, 32},
    };
    for (const auto& c : cases) {
        EnvelopeStyle style;
        style.barcodeKind = c.kind;
        style.barcodePos = c.position;
        const Drawn d = Print(PreviewPositions(Com10(), {}), ImbContent(c.barcode), style);
        ASSERT_EQ(d.page.rects.size(), c.bars) << c.barcode << " kind " << int(c.kind);
        if (c.bars == 0) continue;
        // Position 1 puts the tallest bar's top at 1.75. Otherwise it is at 2.0 + 0.7 + 0.125 =
        // 2.825.
        const double top = c.position == 1 ? 1.75 : 2.0 + 3 * kMailLine + 0.125;
        EXPECT_NEAR(d.page.rects.front().rect.left(), 4.0 * kPpi, 1e-6) << c.barcode;
        double highest = 1e9;
        // The bars differ in height, so the barcode's top is the highest bar's top.
        for (const auto& r : d.page.rects) highest = std::min(highest, r.rect.top());
        EXPECT_NEAR(highest, top * kPpi, 1e-6) << c.barcode;
    }
    // A tracking code that cannot be encoded draws no bars.
    EnvelopeContent bad = ImbContent("62704");
    // A second digit of 5 is outside 0 to 4.
    bad.tracking.barcodeId = "05";
    EnvelopeStyle style;
    style.barcodeKind = BarcodeKind::IntelligentMail;
    EXPECT_TRUE(Print(PreviewPositions(Com10(), {}), bad, style).page.rects.empty());
}

TEST(Layout, TheDigitsGoUnderTheBarsOrOverThemAboveTheAddress) {
    for (const int position : {1, 2}) {
        EnvelopeStyle style;
        style.barcodeKind = BarcodeKind::IntelligentMail;
        style.barcodePos = position;
        const Drawn without = Print(PreviewPositions(Com10(), {}), ImbContent("62704-1234"), style);
        // The digits line is the four tracking fields and then the routing code without its
        // hyphen, separated by spaces.
        EXPECT_EQ(without.page.Find("01 234 567094 987654321 627041234"), nullptr) << "off by default";
        style.imbHumanReadable = true;
        const Drawn d = Print(PreviewPositions(Com10(), {}), ImbContent("62704-1234"), style);
        const auto* line = d.page.Find("01 234 567094 987654321 627041234");
        ASSERT_NE(line, nullptr) << position;
        EXPECT_EQ(line->font.size, 8);
        double top = 1e9, bottom = -1e9;
        for (const auto& r : d.page.rects) {
            top = std::min(top, r.rect.top() / kPpi);
            bottom = std::max(bottom, r.rect.bottom() / kPpi);
        }
        EXPECT_NEAR(line->at.x(), 4.0, 1e-9);
        // Under the bars, the line's top sits 0.17 inch below the bars' top. Above the address,
        // the line's bottom, 1.2 x 8 / 72 inch below its top, sits 0.02 above the bars.
        if (position == 2)
            EXPECT_NEAR(line->at.y(), top + 0.17, 0.5 / kPpi) << "under the bars";
        else
            EXPECT_NEAR(line->at.y() + 1.2 * 8 / 72, top - 0.02, 0.5 / kPpi) << "over the bars";
        EXPECT_EQ(d.page.Find("Jane Doe")->at, QPointF(4.0, 2.0)) << "the address stays where it was";
    }
}

// The panel beside a logo is as wide as the Intelligent Mail barcode when
// the barcode is wider than the address, and only when it can be encoded.
TEST(Layout, WhitePanelMakesRoomForTheIntelligentMailBarcode) {
    const QImage logo = Logo(100, 100);
    // The recording surface measures a character at half the font size: 21 characters of 14 points
    // make about 2.04 inches, narrower than the 2.95-inch barcode.
    const double textWidth = 21 * 0.5 * 14 / 72; // "Springfield, IL 62704"
    const struct {
        const char* barcodeId;
        double width;
    } cases[] = {{"01", 65 / 22.0}, {"05", textWidth}};
    for (const auto& c : cases) {
        EnvelopeContent content = ImbContent("62704"); // room is made for a barcode of the address's ZIP
        content.tracking.barcodeId = c.barcodeId;
        EnvelopeStyle style;
        style.logo.on = true;
        style.barcodeKind = BarcodeKind::IntelligentMail;
        const Drawn d = Print(PreviewPositions(Com10(), {}), content, style, &logo);
        ASSERT_EQ(d.page.panels.size(), 1u) << c.barcodeId;
        // Plus 0.5 inch of margin, 0.25 of it left of the address at 4.0.
        EXPECT_NEAR(d.page.panels[0].rect.width(), c.width + 0.5, 1e-9) << c.barcodeId;
        EXPECT_EQ(d.page.rects.size(), QString(c.barcodeId) == "01" ? size_t(imb::kBars) : 0u) << c.barcodeId;
    }
}
