#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Headless by default; a suite that wants a real X server (screenshots)
    // gets one when scripts/test runs it under Xvfb.
    QByteArray platform = qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM");
    if (qEnvironmentVariableIsSet("TOLVANE_TEST_X11") && qEnvironmentVariableIsSet("DISPLAY"))
        platform = "xcb";
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
