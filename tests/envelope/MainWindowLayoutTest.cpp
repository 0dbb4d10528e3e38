/*
 * Drives the main window through the fixture's Open and Child helpers to check its layout:
 * captions stay unclipped at the first start and at the minimum size, the size written at exit
 * matches the window in twips, an oversized remembered size still opens on screen, and the two
 * address frames line up. After each change the event queue is pumped so the layout has settled
 * before anything is measured.
 */
#include "MainWindowFixture.h"
#include "support/LayoutChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

TEST_F(MainWindowTest, CaptionsFitAtTheFirstStartAndTheSmallestSize) {
    SaveDefinitions({TestDefinition("COM-10", "HP"), TestDefinition("Env feeder", "Tolvane-Laser")});
    // The first pass runs with the two saved definitions and the second deletes the definitions
    // file first, so the same checks cover a window with sizes and one without.
    for (bool defined : {true, false}) {
        if (!defined) QFile::remove(t.files.definitionsFile());
        auto w = Open();
        auto* size = Child<QComboBox>(w.get(), "cboSize");
        if (defined) size->setCurrentIndex(size->findText("Env feeder on Tolvane-Laser"));
        Child<QLineEdit>(w.get(), "txtTagline")->setText("Thank you for your trust!");
        QApplication::processEvents();
        const std::string kind = defined ? "sizes defined" : "no sizes";
        ExpectNothingClipped(w.get(), kind + ", first start");
        w->resize(w->minimumSize());
        QApplication::processEvents();
        ExpectNothingClipped(w.get(), kind + ", smallest");
        // Qt bounds a resize by the minimum size, so a request for 1 by 1 pixels must land exactly
        // on the minimum.
        w->resize(1, 1);
        QApplication::processEvents();
        EXPECT_EQ(w->size(), w->minimumSize()) << "the window cannot be made smaller";
    }
}

TEST_F(MainWindowTest, TheWidthWrittenAtExitIsTheWindowsWidth) {
    auto w = Open(); // no settings: the default size, which the window's minimum may widen
    QApplication::processEvents();
    // A twip is 1/1440 inch, so 800 pixels at 96 dpi give 800 × 1440 / 96 = 12000; the tolerance
    // of 1 covers rounding.
    const double widthTwips = w->width() * 1440.0 / w->logicalDpiX();
    const double heightTwips = w->height() * 1440.0 / w->logicalDpiY();
    w->close();
    t.RestartSettings();
    EXPECT_NEAR(t.settings->ReadSetting("Default", "Width").toDouble(), widthTwips, 1);
    EXPECT_NEAR(t.settings->ReadSetting("Default", "Height").toDouble(), heightTwips, 1);
}

TEST_F(MainWindowTest, AHugeRememberedSizeOpensTheWindowOnTheScreen) {
    // Each value is far beyond any screen: 100000 twips is about 69 inches, and 1e300 fits a
    // double but not a float.
    for (const char* stored : {"100000", "1e30", "1e300"}) {
        t.settings->WriteSetting("Default", "Width", stored);
        t.settings->WriteSetting("Default", "Height", stored);
        auto w = Open();
        QApplication::processEvents();
        const QRect screen = w->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(w->geometry().topLeft())) << stored;
        EXPECT_LE(w->width(), screen.width()) << stored;
        EXPECT_LE(w->height(), screen.height()) << stored;
        EXPECT_GE(w->width(), w->minimumWidth()) << stored;
        EXPECT_GE(w->height(), w->minimumHeight()) << stored;
    }
}

// The two address frames stand side by side at one height and one top, at
// any scale (the suite runs again at QT_SCALE_FACTOR=2).
TEST_F(MainWindowTest, TheAddressFramesLineUp) {
    auto w = Open();
    QApplication::processEvents();
    for (const QSize& size : {w->size(), w->minimumSize()}) {
        w->resize(size);
        QApplication::processEvents();
        auto* from = Child<QGroupBox>(w.get(), "fraAddr1");
        auto* to = Child<QGroupBox>(w.get(), "fraAddr2");
        EXPECT_EQ(from->mapTo(w.get(), QPoint(0, 0)).y(), to->mapTo(w.get(), QPoint(0, 0)).y());
        EXPECT_EQ(from->height(), to->height());
    }
}
