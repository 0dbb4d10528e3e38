/*
 * Checks the Intelligent Mail bar drawing. DrawImb takes one state letter per bar, draws each bar
 * as a filled rectangle on a RecordingSurface starting from the surface's current position, and
 * returns the barcode's width; it can also measure without drawing. ImbBarSizesFor gives the bar
 * sizes in device pixels for two resolutions and a scale. The tests check the recorded rectangles
 * in pixels, and the position and width in the surface's own units.
 */
#include "address/ImbCode.h"
#include "envelope/ImbBars.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

// One letter per bar, 65 in all to match imb::kBars, each one of F, A, D and T, the four states
// StatesOf reads back.
const QString kStates = "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA";

// The state each bar has, read back from its rectangle against the tallest
// bar's top and bottom.
QString StatesOf(const std::vector<RecordingSurface::Filled>& rects) {
    // Both extremes start outside any real coordinate, so the first rectangle sets them.
    double top = 1e9, bottom = -1e9;
    for (const auto& r : rects) {
        top = std::min(top, r.rect.top());
        bottom = std::max(bottom, r.rect.bottom());
    }
    QString states;
    for (const auto& r : rects) {
        // Half a pixel of slack lets rounded edges count as reaching the top or bottom. A bar
        // touching both is F, only the top A, only the bottom D, neither T.
        const bool up = r.rect.top() <= top + 0.5, down = r.rect.bottom() >= bottom - 0.5;
        states += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
    }
    return states;
}

} // namespace

// The Postal Service's tolerances: bars 0.015 to 0.025 in wide, 20 to 24
// bars to the inch, full bars 0.125 to 0.165 in, the tracker 0.039 to
// 0.057 in, ascenders and descenders 0.082 to 0.111 in.
TEST(ImbBars, WithinTheTolerancesAtPrinterResolutions) {
    // Each resolution rounds the bar sizes differently, so every tolerance is checked at each one.
    for (const double ppi : {150.0, 300.0, 600.0, 1200.0}) {
        SCOPED_TRACE(ppi);
        // One surface unit per inch: the current position and the returned width are in inches,
        // while the recorded rectangles are in pixels.
        RecordingSurface page(ppi, ppi, 1);
        page.current = {1.0, 2.0};
        const double width = DrawImb(kStates, page, 1.0, false);
        ASSERT_EQ(page.rects.size(), size_t(imb::kBars));
        EXPECT_EQ(StatesOf(page.rects), kStates);
        const auto inches = [ppi](double pixels) { return pixels / ppi; };
        // There are 64 gaps between the left edges of the first and last of 65 bars, so 64 / span
        // is bars per inch.
        const double span = inches(page.rects.back().rect.left() - page.rects.front().rect.left());
        EXPECT_GE(64 / span, 20.0);
        EXPECT_LE(64 / span, 24.0);
        // At scale 1 the width is 65 pitches of 1/22 inch, about 2.95 inches, at every resolution.
        EXPECT_NEAR(width, 65 / 22.0, 1e-9);
        for (qsizetype i = 0; i < kStates.size(); ++i) {
            const QRectF bar = page.rects[size_t(i)].rect;
            EXPECT_GE(inches(bar.width()), 0.015);
            EXPECT_LE(inches(bar.width()), 0.025);
            const double height = inches(bar.height());
            switch (kStates[i].toLatin1()) {
            case 'F': EXPECT_TRUE(height >= 0.125 && height <= 0.165) << height; break;
            case 'T': EXPECT_TRUE(height >= 0.039 && height <= 0.057) << height; break;
            default: EXPECT_TRUE(height >= 0.082 && height <= 0.111) << height; break;
            }
        }
        EXPECT_NEAR(inches(page.rects.front().rect.left()), 1.0, 0.5 / ppi);
        EXPECT_NEAR(inches(page.rects.front().rect.top()), 2.0, 0.5 / ppi);
        // Drawing moves the position right by the returned width, level with where it began.
        EXPECT_EQ(page.current, QPointF(1.0 + width, 2.0));
    }
}

TEST(ImbBars, MeasuringDrawsNothingAndKeepsThePosition) {
    RecordingSurface preview(96, 96, 1440);
    preview.current = {100, 200};
    // True only measures. At 1440 units an inch and scale 0.5 the width is 65 / 22 x 720, about
    // 2127 units.
    const double width = DrawImb(kStates, preview, 0.5, true);
    EXPECT_TRUE(preview.rects.empty());
    EXPECT_EQ(preview.current, QPointF(100, 200));
    EXPECT_NEAR(width, 65 / 22.0 * 1440 * 0.5, 1e-6);
    // An empty state string measures 0 and draws nothing.
    EXPECT_EQ(DrawImb("", preview, 1.0, false), 0);
    EXPECT_TRUE(preview.rects.empty());
}

TEST(ImbBars, SizesFollowTheScale) {
    // At 600, 600 and scale 1 the first size is 600 / 22. With 600, 300 and scale 0.5 it is 300 /
    // 22, the second goes from 12 to 6, and the last two go from 30 to 30 x 150 / 600 = 7.5,
    // rounded to 8.
    EXPECT_EQ(ImbBarSizesFor(600, 600, 1), (ImbBarSizes{600 / 22.0, 12, 30, 30}));
    EXPECT_EQ(ImbBarSizesFor(600, 300, 0.5), (ImbBarSizes{300 / 22.0, 6, 8, 8}));
    // A runaway scale stays bounded instead of overflowing.
    const ImbBarSizes huge = ImbBarSizesFor(600, 600, 1e300);
    EXPECT_LE(huge.barWidth, 1000000);
}
