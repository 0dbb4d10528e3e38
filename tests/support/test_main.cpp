#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Headless by default; the suite built to use a real X server (key
    // bindings, screenshots) gets one when scripts/test runs it under Xvfb.
    QByteArray platform = qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM");
#ifdef TOLVANE_X11_SUITE
    if (qEnvironmentVariableIsSet("DISPLAY")) platform = "xcb";
#endif
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
