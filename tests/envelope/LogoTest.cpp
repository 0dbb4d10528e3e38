#include "app/MainSettings.h"
#include "envelope/LogoPicture.h"
#include "envelope/frmGraphic.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kData = QString(TOLVANE_TEST_DATA) + "/envelope/data/";

// Black left half, white right half, 40 x 20.
QImage HalfBlack() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

} // namespace

TEST(Blend, TableAndPixels) {
    const BlendTable t50 = MakeBlendTable(50);
    EXPECT_EQ(t50[0][255], 127);
    EXPECT_EQ(t50[255][255], 255);
    EXPECT_EQ(MakeBlendTable(99)[0][255], 252);
    EXPECT_EQ(MakeBlendTable(0)[17][255], 17);
    EXPECT_EQ(MakeBlendTable(30)[100][200], 130);
    EXPECT_EQ(MakeBlendTable(30)[101][200], 130) << "130.7: the remainder is dropped";

    QImage white(40, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage blended = BlendTransparency(HalfBlack(), white, 50);
    EXPECT_EQ(blended.pixel(5, 5), qRgb(127, 127, 127));
    EXPECT_EQ(blended.pixel(30, 5), qRgb(255, 255, 255));
    EXPECT_EQ(BlendTransparency(HalfBlack(), white, 99).pixel(0, 0), qRgb(252, 252, 252));
}

TEST(Pictures, EveryFormatLoads) {
    QTemporaryDir dir;
    // Formats Qt writes are made here; GIF, EMF and WMF come from fixtures.
    for (const char* format : {"bmp", "ico", "jpg", "png"})
        ASSERT_TRUE(HalfBlack().save(dir.path() + "/logo." + format, format)) << format;
    const QStringList files = {dir.path() + "/logo.bmp", dir.path() + "/logo.ico", dir.path() + "/logo.jpg",
                               dir.path() + "/logo.png", kData + "logo.gif",       kData + "logo.emf",
                               kData + "logo.wmf"};
    for (const QString& file : files) {
        const QImage image = platform::LoadPicture(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.width(), 2 * image.height()) << file.toStdString();
        EXPECT_LT(qGray(image.pixel(image.width() / 4, image.height() / 2)), 60) << file.toStdString();
        EXPECT_GT(qGray(image.pixel(3 * image.width() / 4, image.height() / 2)), 200) << file.toStdString();
    }
    EXPECT_TRUE(platform::LoadPicture(dir.path() + "/missing.png").isNull());
    QFile junk(dir.path() + "/junk.jpg");
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(platform::LoadPicture(junk.fileName()).isNull());
}

TEST(LogoCache, RebuildsOnlyWhenFileOrTransparencyChange) {
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.png", b = dir.path() + "/b.png";
    HalfBlack().save(a);
    HalfBlack().save(b);
    LogoCache cache;
    const QImage* logo = cache.Get(a, 50);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixel(0, 0), qRgb(127, 127, 127));
    cache.Get(a, 50);
    EXPECT_EQ(cache.Builds(), 1);
    cache.Get(a, 20);
    cache.Get(b, 20);
    EXPECT_EQ(cache.Builds(), 3);
    cache.Get(b, 20, true);
    EXPECT_EQ(cache.Builds(), 4) << "a forced rebuild";
    EXPECT_EQ(cache.Get(b, 150)->pixel(0, 0), qRgb(0, 0, 0)) << "transparency 150 is taken as 0";

    EXPECT_EQ(cache.Get(dir.path() + "/gone.png", 0), nullptr);
    const int builds = cache.Builds();
    EXPECT_EQ(cache.Get(dir.path() + "/gone.png", 0), nullptr);
    EXPECT_EQ(cache.Builds(), builds) << "a failed load is not retried";
}

class LogoSetupTest : public ::testing::Test {
protected:
    template <class T> T* Child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TestServices t;
    MainSettings settings;
};

TEST_F(LogoSetupTest, ShowsStoredSettingsAndStoresThemOnOk) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/logo.png";
    HalfBlack().save(file);
    settings.LogoFile = file;
    settings.LogoPosOption = 3;
    settings.LogoSetTop = 0.5;
    settings.LogoSetLeft = -0.25;
    settings.LogoSizeOption = 1;
    settings.LogoSetHeight = 0.75;
    settings.LogoTransparency = 40;
    frmGraphic dialog(settings);
    EXPECT_EQ(dialog.windowTitle(), "Logo Setup");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optPos3")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "txtSetTop")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "optTag1")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag0")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "txtSetHeight")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtSetWidth")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtSetLeft")->text(), "-0.25");
    EXPECT_EQ(Child<QSpinBox>(dialog, "txtTransparency")->value(), 40);
    EXPECT_EQ(Child<QLabel>(dialog, "picLogo")->toolTip(), "Native image size: 20 H x 40 W (pixels)");
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtLogoFile")->toolTip(), file);

    Child<QRadioButton>(dialog, "optPos0")->setChecked(true);
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtSetTop")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag1")->isEnabled());
    Child<QRadioButton>(dialog, "optTag1")->setChecked(true);
    Child<QRadioButton>(dialog, "optSize2")->setChecked(true);
    auto* width = Child<QLineEdit>(dialog, "txtSetWidth");
    width->setText("1.23456");
    EXPECT_EQ(width->palette().color(QPalette::Text), QColor(Qt::black));
    width->setText("1.5x");
    EXPECT_EQ(width->palette().color(QPalette::Text), QColor(Qt::red)) << "not a clean number";
    width->setText("-2");
    EXPECT_EQ(width->palette().color(QPalette::Text), QColor(Qt::red)) << "a negative width";
    width->setText("1.2345");
    Child<QSpinBox>(dialog, "txtTransparency")->setValue(10);
    Child<QPushButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(settings.LogoPosOption, 0);
    EXPECT_EQ(settings.LogoTaglineOption, 1);
    EXPECT_EQ(settings.LogoSizeOption, 2);
    EXPECT_FLOAT_EQ(float(settings.LogoSetWidth), 1.234f) << "rounded to three decimals, half to even";
    EXPECT_EQ(settings.LogoTransparency, 10);
}

TEST_F(LogoSetupTest, SetPosDisablesTheTaglineBelowLogo) {
    settings.LogoPosOption = 2;
    settings.LogoTaglineOption = 1;
    frmGraphic dialog(settings);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag1")->isChecked());
    Child<QRadioButton>(dialog, "optPos3")->setChecked(true);
    EXPECT_FALSE(Child<QRadioButton>(dialog, "optTag1")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag0")->isChecked());
}

TEST_F(LogoSetupTest, NegativeSizeBecomesZeroWhenLeft) {
    frmGraphic dialog(settings);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    Child<QRadioButton>(dialog, "optSize1")->setChecked(true);
    auto* height = Child<QLineEdit>(dialog, "txtSetHeight");
    auto* top = Child<QLineEdit>(dialog, "txtSetTop");
    auto* transparency = Child<QSpinBox>(dialog, "txtTransparency");
    height->setFocus();
    height->setText("-1");
    transparency->setFocus();
    EXPECT_EQ(height->text(), "0");
    Child<QRadioButton>(dialog, "optPos3")->setChecked(true);
    top->setFocus();
    top->setText("-0.0625");
    height->setFocus();
    EXPECT_EQ(top->text(), "-0.062") << "positions may be negative";
}

TEST_F(LogoSetupTest, InvalidFileAndCancel) {
    settings.LogoFile = "/nowhere/logo.bmp";
    t.messages.Answer(platform::MsgAnswer::Ok);
    frmGraphic dialog(settings);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Not Valid Graphic File");
    EXPECT_EQ(t.messages.shown()[0].text, "/nowhere/logo.bmp");
    EXPECT_EQ(t.messages.shown()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(dialog.LogoFile(), "");
    Child<QPushButton>(dialog, "cmdCancel")->click();
    EXPECT_EQ(settings.LogoFile, "/nowhere/logo.bmp") << "Cancel changes nothing";
}

TEST_F(LogoSetupTest, BrowseAndClear) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/logo.png";
    HalfBlack().save(file);
    struct Files : platform::FileDialogs {
        QString answer;
        platform::OpenFileRequest asked;
        std::optional<QString> OpenFile(const platform::OpenFileRequest& r) override {
            asked = r;
            return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
        }
    } files;
    files.answer = file;
    platform::services().files = &files;
    frmGraphic dialog(settings);
    Child<QPushButton>(dialog, "cmdBrowse")->click();
    EXPECT_EQ(files.asked.title, "Select Logo Graphic File");
    EXPECT_EQ(files.asked.filters.front(), "Graphic Files (*.bmp *.emf *.gif *.ico *.jpg *.wmf)");
    EXPECT_EQ(files.asked.filters.size(), 8);
    EXPECT_TRUE(files.asked.startFolder.endsWith("Logo"));
    EXPECT_EQ(dialog.LogoFile(), file);
    EXPECT_FALSE(Child<QLabel>(dialog, "picLogo")->pixmap().isNull());
    files.answer.clear();
    Child<QPushButton>(dialog, "cmdBrowse")->click();
    EXPECT_EQ(files.asked.defaultName, file);
    EXPECT_EQ(dialog.LogoFile(), file) << "cancelling keeps the file";
    dialog.ClearFile();
    EXPECT_EQ(dialog.LogoFile(), "");
    EXPECT_TRUE(Child<QLabel>(dialog, "picLogo")->pixmap().isNull());
}
