#include "envelope/PainterSurface.h"
#include "address/PostnetCode.h"
#include "envelope/basPostNet.h"
#include "support/RecordingSurface.h"

#include <QImage>
#include <QPainter>

#include <random>

#include <gtest/gtest.h>
#include <zint.h>

namespace {

constexpr const char* kDigitBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                        "01010", "01100", "10001", "10010", "10100"};

int CheckDigitOf(const QString& pattern) {
    const QString group = pattern.mid(pattern.size() - 6, 5);
    for (int d = 0; d < 10; ++d)
        if (group == kDigitBars[d]) return d;
    return -1;
}

// The full/half sequence libzint draws for the digits.
QString ZintPattern(const std::string& digits) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_POSTNET;
    const int error =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(digits.data()), int(digits.size()));
    QString pattern;
    if (error < ZINT_ERROR) {
        const auto isSet = [&](int row, int col) {
            return (symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1;
        };
        for (int col = 0; col < symbol->width; col += 2) pattern += isSet(0, col) ? '1' : '0';
    }
    ZBarcode_Delete(symbol);
    return pattern;
}

} // namespace

TEST(ZipFromAddress, LastWordOfTheAddress) {
    const struct {
        const char* address;
        const char* zip;
    } cases[] = {
        {"Jane Doe\r\n1 Main St\r\nAnytown, ST 12345", "12345"},
        {"Jane Doe\r\n1 Main St\r\nAnytown, ST 12345-6789", "12345-6789"},
        {"Anytown, ST 123456789", "12345-6789"},
        {"Anytown, ST 12345-678901", "12345-678901"},
        {"Anytown, ST 1234", ""},
        {"Anytown, ST 1234567", ""},
        {"", ""},
        {"12345", "12345"},
        {"Anytown, ST 12345\r\n", "12345"},
        {"Anytown ST 12345-67890123456", "12345-678901"}, // only 12 characters after the space count
    };
    for (const auto& c : cases) EXPECT_EQ(ZipFromAddress(c.address), c.zip) << c.address;
}

TEST(Postnet, PatternCheckDigitAndBarCount) {
    const struct {
        const char* text;
        int checkDigit;
        int bars;
    } cases[] = {{"12345", 5, 32},
                 {"12345-6789", 5, 52},
                 {"12345-6780", 4, 52},
                 {"12345-678901", 4, 62},
                 {" 00000 ", 0, 32}};
    for (const auto& c : cases) {
        const QString pattern = PostnetPattern(c.text);
        EXPECT_EQ(pattern.size(), c.bars) << c.text;
        EXPECT_EQ(CheckDigitOf(pattern), c.checkDigit) << c.text;
        EXPECT_TRUE(pattern.startsWith('1') && pattern.endsWith('1')) << "frame bars";
    }
    EXPECT_TRUE(PostnetPattern("12345").startsWith("100011")) << "frame, then digit 1";
    EXPECT_EQ(PostnetPattern("ABC"), "");
    EXPECT_EQ(PostnetPattern("-"), "");
}

TEST(Postnet, BarSizes) {
    const struct {
        double ppi;
        double scale;
        PostnetBars expected;
    } cases[] = {
        {96, 1, {2, 3, 12, 5}},     {600, 1, {12, 16, 75, 30}}, {96, 0.4, {1, 1, 5, 2}},
        {300, 1, {6, 8, 38, 15}},   {10, 1, {1, 1, 2, 1}},   // lower bounds: full bar at least 2
        {600, 0.5, {6, 8, 38, 15}}, {96, 0.5, {1, 2, 6, 2}}, // half bar 5 x 0.5 = 2.5 rounds to the even 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostnetBarSizes(c.ppi, c.ppi, c.scale), c.expected) << c.ppi << " x" << c.scale;
}

TEST(Postnet, MeasureAndDrawKeepThePositionContract) {
    RecordingSurface page(600, 600, 1); // a printer page in inches
    page.current = QPointF(4.0, 1.75);
    const double measured = DrawPostnet("12345", page, 1, true);
    EXPECT_TRUE(page.rects.empty());
    EXPECT_EQ(page.current, QPointF(4.0, 1.75));
    EXPECT_NEAR(measured, 32 * 28 / 600.0, 1e-9);

    const double drawn = DrawPostnet("12345", page, 1, false);
    EXPECT_DOUBLE_EQ(drawn, measured);
    EXPECT_NEAR(page.current.x(), 4.0 + drawn, 1e-9);
    EXPECT_EQ(page.current.y(), 1.75);
    ASSERT_EQ(page.rects.size(), 32u);
    const QString pattern = PostnetPattern("12345");
    for (size_t i = 0; i < page.rects.size(); ++i) {
        const QRectF r = page.rects[i].rect;
        EXPECT_DOUBLE_EQ(r.left(), 2400 + 28.0 * double(i));
        EXPECT_EQ(r.width(), 12);
        EXPECT_DOUBLE_EQ(r.bottom(), 1050 + 75) << "every bar stands on one baseline";
        EXPECT_EQ(r.height(), pattern[qsizetype(i)] == '1' ? 75 : 30);
        EXPECT_EQ(page.rects[i].color, QColor(Qt::black));
    }
}

TEST(Postnet, PreviewInTwips) {
    RecordingSurface preview(96, 96, 1440);
    preview.current = QPointF(1500, 3000);
    const double width = DrawPostnet("12345-6789", preview, 0.4, false);
    EXPECT_NEAR(width, 52 * 2 * 15.0, 1e-9); // 2 pixels a bar at 15 twips a pixel
    ASSERT_EQ(preview.rects.size(), 52u);
    EXPECT_EQ(preview.rects[0].rect, QRectF(100, 200, 1, 5));
}

TEST(Postnet, NoDigitsDrawsNothing) {
    for (const char* text : {"", "ABCDE", "-", "   "}) {
        RecordingSurface page(600, 600, 1);
        page.current = QPointF(1, 2);
        EXPECT_EQ(DrawPostnet(text, page, 1, false), 0) << text;
        EXPECT_TRUE(page.rects.empty());
        EXPECT_EQ(page.current, QPointF(1, 2));
    }
}

// Our bar sequence against an independent encoder, for generated ZIP codes.
TEST(Postnet, MatchesLibzint) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> digit(0, 9);
    int compared = 0;
    for (int length : {5, 9, 11}) {
        for (int n = 0; n < 1500; ++n) {
            std::string digits;
            for (int i = 0; i < length; ++i) digits += char('0' + digit(random));
            QString text = QString::fromStdString(digits);
            if (length > 5) text.insert(5, '-');
            const QString expected = ZintPattern(digits);
            ASSERT_FALSE(expected.isEmpty()) << digits;
            ASSERT_EQ(PostnetPattern(text), expected) << digits;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 4500);
}

// Bars drawn on a 600 dpi image, measured from its pixels.
TEST(Postnet, PixelsOnAnImage) {
    QImage image(3000, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterSurface surface(painter, 600, 600, 1);
        surface.current = QPointF(0.5, 0.25); // 300, 150 pixels
        DrawPostnet("12345", surface, 1, false);
    }
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // Runs along the row just above the baseline, where every bar is dark.
    const int baseline = 150 + 75 - 1;
    std::vector<std::pair<int, int>> bars; // start, width
    for (int x = 0; x < image.width(); ++x) {
        if (!dark(x, baseline)) continue;
        int end = x;
        while (end < image.width() && dark(end, baseline)) ++end;
        bars.emplace_back(x, end - x);
        x = end;
    }
    ASSERT_EQ(bars.size(), 32u);
    EXPECT_EQ(bars.front().first, 300);
    const QString pattern = PostnetPattern("12345");
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].second, 12) << "bar width";
        if (i + 1 < bars.size()) {
            EXPECT_EQ(bars[i + 1].first - bars[i].first - 12, 16) << "gap";
        }
        int top = baseline;
        while (top > 0 && dark(bars[i].first + 5, top - 1)) --top;
        EXPECT_EQ(baseline - top + 1, pattern[qsizetype(i)] == '1' ? 75 : 30) << "height of bar " << i;
    }
}
