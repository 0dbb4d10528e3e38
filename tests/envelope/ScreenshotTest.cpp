#include "MainWindowFixture.h"
#include "envelope/screens/EnvelopePreview.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The smallest rectangle holding every dark pixel of `area`; empty when none.
QRect DarkPixels(const QImage& image, const QRect& area) {
    QRect found;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

// Leaves a picture of the composed window for a reviewer, and checks on that
// picture what the user sees: the envelope with its texts where the layout
// puts them.
TEST_F(MainWindowTest, WritesAScreenshotOfAComposedEnvelope) {
    t.settings->WriteSetting("Default", "RetAddr", "Acme Tax Service\f1 Main St\fAnytown, ST 12345");
    t.settings->WriteSetting("Default", "MailAddr", "Jane Doe\f2 Oak Ave\fSpringfield, IL 62704-1234");
    t.settings->WriteSetting("Default", "PostNet", "62704-1234");
    t.settings->WriteSetting("Default", "EnvTagline", "Thank you for your business");
    auto w = Open();
    w->resize(900, 560);
    // Under Xvfb the window is a real X11 window; let it be mapped and painted.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    const QString path = QString(TOLVANE_SCREENSHOT_DIR) + "/main-window.png";
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(path));
    RecordProperty("platform", QGuiApplication::platformName().toStdString());

    // Envelope inches to pixels of the picture. The test definitions put the
    // return address a quarter inch in and the mailing address at 4 by 2 inches.
    auto* preview = Child<EnvelopePreview>(w.get(), "picPreview");
    ASSERT_TRUE(preview->isVisible());
    const QPoint origin = preview->mapTo(w.get(), QPoint(0, 0));
    const double inchX = 1440 * preview->Geometry().scale * preview->PixelsPerTwipX();
    const double inchY = 1440 * preview->Geometry().scale * preview->PixelsPerTwipY();
    const auto at = [&](double x, double y) {
        return QPoint(origin.x() + int(std::lround(x * inchX)), origin.y() + int(std::lround(y * inchY)));
    };
    const PreviewGeometry& g = preview->Geometry();
    const QRect envelope(at(0, 0), at(g.envWidth, g.envHeight) - QPoint(1, 1)); // without its shadow

    EXPECT_EQ(QColor(shot.pixel(at(2, 3))), QColor(Qt::white)) << "the envelope is white paper";
    // Everything below 1.75 inches is the mailing address and its barcode.
    const QRect mail = DarkPixels(shot, QRect(at(0, 1.75), envelope.bottomRight()));
    ASSERT_FALSE(mail.isEmpty()) << "no mailing address on the envelope";
    EXPECT_NEAR(mail.left(), at(4, 2).x(), 3) << "the mailing address starts 4 inches in";
    EXPECT_NEAR(mail.top(), at(4, 2).y(), 0.1 * inchY) << "and 2 inches down";
    EXPECT_GT(mail.width(), 1.5 * inchX) << "the longest line and the barcode are wide";
    EXPECT_GT(mail.height(), 0.5 * inchY) << "three lines and the barcode";
    // Above it, left of the stamp: the return address and the tagline.
    const QRect from = DarkPixels(shot, QRect(at(0, 0), at(5, 1.75)));
    ASSERT_FALSE(from.isEmpty()) << "no return address on the envelope";
    EXPECT_NEAR(from.left(), at(0.25, 0.25).x(), 3) << "the return address starts a quarter inch in";
    EXPECT_NEAR(from.top(), at(0.25, 0.25).y(), 0.1 * inchY) << "and a quarter inch down";
}
