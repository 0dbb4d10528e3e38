// Pictures of every screen for the help pages, taken of the program's own
// screens on a real X server. The help shows help/images/<screen>.png;
// scripts/screenshots runs this test with TOLVANE_HELP_IMAGES=help/images to
// take them anew when a screen changes. In the test suite they go to the
// build's screenshot folder, and each picture is checked to show its screen.
#include "OfficeScreens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QSet>

namespace {

QString PictureFolder() {
    const QString chosen = qEnvironmentVariable("TOLVANE_HELP_IMAGES");
    return chosen.isEmpty() ? QString(TOLVANE_SCREENSHOT_DIR) + "/help" : chosen;
}

} // namespace

TEST_F(Office, TakesAPictureOfEveryScreen) {
    RecordProperty("platform", QGuiApplication::platformName().toStdString());
    QStringList taken;
    ForEachScreen([&](QWidget& screen, const QString& name) {
        screen.show();
        QApplication::setActiveWindow(&screen);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        // The picture shows the window: its size, and more than a blank face.
        const QImage shot = screen.grab().toImage();
        ASSERT_EQ(shot.size(), screen.size() * screen.devicePixelRatio()) << name.toStdString();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << name.toStdString() << " is blank";
        QDir().mkpath(PictureFolder());
        EXPECT_TRUE(shot.save(PictureFolder() + "/" + name + ".png")) << name.toStdString();
        taken << name;
        screen.hide();
    });
    ASSERT_EQ(t.messages.shown().size(), 1u) << t.messages.shown().front().text.toStdString();
    EXPECT_EQ(t.messages.shown()[0].title, "Tolvane - Update Available");
    // Every screen that has a help topic has its picture, but the few seconds'
    // notice of a USPS check.
    for (const help::ScreenTopic& screen : help::kScreenTopics)
        if (QString(screen.screen) != "frmUSPS") {
            EXPECT_TRUE(taken.contains(screen.screen)) << screen.screen;
        }
}
