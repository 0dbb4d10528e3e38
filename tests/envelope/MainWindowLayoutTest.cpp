#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every visible caption of the window has the room it needs, inside the window.
void ExpectNothingClipped(QWidget* window, const std::string& when) {
    const QRect inside = window->rect();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->window() != window) continue;
        const bool captioned = qobject_cast<QPushButton*>(c) || qobject_cast<QLabel*>(c) ||
                               qobject_cast<QCheckBox*>(c) || qobject_cast<QLineEdit*>(c);
        if (!captioned) continue;
        const std::string name = when + ": " + c->objectName().toStdString() + " '" +
                                 c->property("text").toString().toStdString() + "'";
        QSize need = qobject_cast<QPushButton*>(c) ? c->sizeHint() : c->minimumSizeHint();
        if (c->maximumWidth() == c->minimumWidth()) // a narrow button of fixed width: its glyph must fit
            need.setWidth(c->fontMetrics().horizontalAdvance(c->property("text").toString()));
        EXPECT_GE(c->width(), need.width()) << name;
        EXPECT_GE(c->height(), need.height()) << name;
        const QRect at(c->mapTo(window, QPoint(0, 0)), c->size());
        EXPECT_TRUE(inside.contains(at)) << name << " lies outside the window";
    }
}

} // namespace

TEST_F(MainWindowTest, CaptionsFitAtTheFirstStartAndTheSmallestSize) {
    for (bool defined : {true, false}) {
        if (!defined) QFile::remove(t.files.definitionsFile());
        auto w = Open();
        QApplication::processEvents();
        const std::string kind = defined ? "sizes defined" : "no sizes";
        ExpectNothingClipped(w.get(), kind + ", first start");
        w->resize(w->minimumSize());
        QApplication::processEvents();
        ExpectNothingClipped(w.get(), kind + ", smallest");
        w->resize(1, 1);
        QApplication::processEvents();
        EXPECT_EQ(w->size(), w->minimumSize()) << "the window cannot be made smaller";
    }
}

TEST_F(MainWindowTest, TheWidthWrittenAtExitIsTheWindowsWidth) {
    auto w = Open(); // no settings: the default size, which the window's minimum may widen
    QApplication::processEvents();
    const double widthTwips = w->width() * 1440.0 / w->logicalDpiX();
    const double heightTwips = w->height() * 1440.0 / w->logicalDpiY();
    w->close();
    t.RestartSettings();
    EXPECT_NEAR(t.settings->ReadSetting("Default", "Width").toDouble(), widthTwips, 1);
    EXPECT_NEAR(t.settings->ReadSetting("Default", "Height").toDouble(), heightTwips, 1);
}

TEST_F(MainWindowTest, AHugeRememberedSizeOpensTheWindowOnTheScreen) {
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
