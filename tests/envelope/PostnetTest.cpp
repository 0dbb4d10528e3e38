/*
 * Checks the bar-code drawing. PostnetBarSizes turns a resolution and a scale into bar width, gap,
 * full height and half height in device pixels. DrawPostnet either only measures, drawing nothing
 * and keeping the position, or draws and advances the current position by the measured width. The
 * bars are checked on a recording surface in inches, in twips for the preview, and from the pixels
 * of a painted image.
 */
#include "address/PostnetCode.h"
#include "envelope/PainterSurface.h"
#include "envelope/basPostNet.h"
#include "support/RecordingSurface.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
    // The expected values are the scale-1 sizes scaled and then rounded half to even: at 96 ppi
    // and scale 0.5, the sizes 2, 3, 12 and 5 become 1, 1.5, 6 and 2.5, which round to 1, 2, 6 and
    // 2.
    for (const auto& c : cases)
        EXPECT_EQ(PostnetBarSizes(c.ppi, c.ppi, c.scale), c.expected) << c.ppi << " x" << c.scale;
}

TEST(Postnet, MeasureAndDrawKeepThePositionContract) {
    RecordingSurface page(600, 600, 1); // a printer page in inches
    page.current = QPointF(4.0, 1.75);
    // Five digits plus the check digit at five bars each, and two frame bars, make 32 bars; at a
    // pitch of 28 pixels that is 32 × 28 / 600 ≈ 1.493 inch.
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
        // 4.0 inches is pixel 2400 at 600 ppi, and the current y of 1.75 inches (pixel 1050) is
        // the top of a full bar, so every bar ends at 1125.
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
    // Nine digits need 52 bars. At scale 0.4 a bar and its gap are one pixel each, 15 twips a
    // pixel at 96 ppi. The rectangles are in pixels: 1500 and 3000 twips become 100 and 200.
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
        // Jumping to end skips the run, and the loop's increment then passes the light pixel that
        // ended it.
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
