#include "MainWindowFixture.h"

#include <QDir>
#include <QFileInfo>

// Leaves a picture of the composed window for a reviewer; not compared.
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
    EXPECT_GT(QFileInfo(path).size(), 0);
}
