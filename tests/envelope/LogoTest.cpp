/*
 * Tests the logo pipeline end to end: the blend table and transparency blending, and the picture
 * reader. The reader loads raster files itself and hands metafiles to a separate converter process
 * that has time and output limits. It also covers the caches that rebuild a logo or reload a
 * picture only when the file, its modification time or the transparency changes, and the Logo
 * Setup dialog (frmGraphic). The dialog shows stored LogoSettings, flags bad numbers in red,
 * previews the picture and writes the settings back only on OK. Dialog tests run through
 * TestServices, so messages, file dialogs, drives and the picture reader are scripted.
 */
#include "envelope/LogoPicture.h"
#include "envelope/screens/frmGraphic.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Fixtures Qt cannot write itself, such as the GIF and metafiles and the metafiles that break the
// converter, live under the build's test data root.
const QString kData = QString(TOLVANE_TEST_DATA) + "/envelope/data/";

// Black left half, white right half, 40 x 20.
QImage HalfBlack() {
    // The picture is split into halves so a check a quarter of the way across finds black and one
    // three quarters across finds white, whatever size the picture is loaded at.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

} // namespace

// The expected values fit picture + (background - picture) * t / 100, truncated, with the picture
// value as the first index. For example, t=50 over 0 and 255 gives 127.5, which becomes 127, and
// t=30 with 101 and 200 gives 130.7, which becomes 130.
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
    // At 50 the black half moves halfway to the white background (0 to 127), while the white half
    // has nowhere to move and stays 255.
    const QImage blended = BlendTransparency(HalfBlack(), white, 50);
    EXPECT_EQ(blended.pixel(5, 5), qRgb(127, 127, 127));
    EXPECT_EQ(blended.pixel(30, 5), qRgb(255, 255, 255));
    EXPECT_EQ(BlendTransparency(HalfBlack(), white, 99).pixel(0, 0), qRgb(252, 252, 252));
}

// Each file must load with its 2:1 shape and its black and white halves intact. The grey
// thresholds of 60 and 200 leave room for lossy JPEG and for rendered metafiles.
TEST(Pictures, EveryFormatLoads) {
    QTemporaryDir dir;
    // Formats Qt writes are made here; GIF, EMF and WMF come from fixtures.
    for (const char* format : {"bmp", "ico", "jpg", "jpeg", "png"})
        ASSERT_TRUE(HalfBlack().save(dir.path() + "/logo." + format, format)) << format;
    const QStringList files = {dir.path() + "/logo.bmp",  dir.path() + "/logo.ico", dir.path() + "/logo.jpg",
                               dir.path() + "/logo.jpeg", dir.path() + "/logo.png", kData + "logo.gif",
                               kData + "logo.emf",        kData + "logo.wmf"};
    // A suffix counts only when a space or the closing bracket follows it, so one entry cannot
    // match merely as the start of a longer one.
    const QString offered = platform::PictureFileFilters("Graphic Files").front();
    for (const QString& file : files) {
        EXPECT_TRUE(offered.contains("*." + QFileInfo(file).suffix() + " ") ||
                    offered.contains("*." + QFileInfo(file).suffix() + ")"))
            << "the first filter offers " << file.toStdString();
        const QImage image = TestPictureReader().LoadPicture(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.width(), 2 * image.height()) << file.toStdString();
        EXPECT_LT(qGray(image.pixel(image.width() / 4, image.height() / 2)), 60) << file.toStdString();
        EXPECT_GT(qGray(image.pixel(3 * image.width() / 4, image.height() / 2)), 200) << file.toStdString();
    }
    // A missing file and a file of junk bytes with a picture suffix both give a null image rather
    // than an error.
    EXPECT_TRUE(TestPictureReader().LoadPicture(dir.path() + "/missing.png").isNull());
    QFile junk(dir.path() + "/junk.jpg");
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(TestPictureReader().LoadPicture(junk.fileName()).isNull());
}

// Paths that name no regular file, or one beyond the size limit: opening a
// FIFO would wait for a writer for ever, /dev/zero never ends.
TEST(Pictures, OnlyRegularFilesWithinTheSizeLimitLoad) {
    // A symlink to a regular file still loads. Named pipes, devices, directories and oversized
    // files do not.
    QTemporaryDir dir;
    const QString png = dir.path() + "/logo.png";
    ASSERT_TRUE(HalfBlack().save(png));
    const QString fifo = dir.path() + "/fifo.png";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.path() + "/link.png";
    ASSERT_TRUE(QFile::link(png, link));
    // A real PNG followed by zeros up to one byte beyond the limit, sparse on disk.
    const QString huge = dir.path() + "/huge.png";
    ASSERT_TRUE(QFile::copy(png, huge));
    ASSERT_TRUE(QFile(huge).resize(platform::kMaxPictureBytes + 1));
    const QString atLimit = dir.path() + "/at-limit.png";
    ASSERT_TRUE(QFile::copy(png, atLimit));
    // A file of exactly kMaxPictureBytes loads while one byte more does not, so the limit is
    // inclusive.
    ASSERT_TRUE(QFile(atLimit).resize(platform::kMaxPictureBytes));
    const struct {
        QString path;
        bool loads;
    } cases[] = {
        {png, true},          {link, true},        {atLimit, true}, {fifo, false},
        {"/dev/zero", false}, {dir.path(), false}, {huge, false},
    };
    const platform::MetafilePictureReader reader = TestPictureReader();
    for (const auto& c : cases)
        EXPECT_EQ(reader.LoadPicture(c.path).isNull(), !c.loads) << c.path.toStdString();
}

// Metafiles that make a converter library loop for ever or read past its
// buffer: the converter process runs out of time or refuses the file, and the
// picture is not valid. The time limit is short so that the test is too.
TEST(Pictures, MetafilesThatBreakTheConverterAreNotValid) {
    const platform::MetafilePictureReader reader = TestPictureReader({.timeoutMs = 1000});
    for (const char* file : {"stretchdib-zero-header.wmf", "description-beyond-header.emf"})
        EXPECT_TRUE(reader.LoadPicture(kData + file).isNull()) << file;
    // The same reader converts a well-formed metafile after both failures, so a failed conversion
    // leaves the reader usable.
    EXPECT_FALSE(reader.LoadPicture(kData + "logo.wmf").isNull()) << "a sound file still converts";
}

// ToSvg gives nullopt for each way the converter can fail: no program, a nonzero exit, or SVG
// output longer than outputBytes (100 here).
TEST(Pictures, AConverterThatFailsGivesNoPicture) {
    const QByteArray wmf = ReadBytes(kData + "logo.wmf");
    const struct {
        const char* what;
        QString program;
        platform::MetafileConverter::Limits limits;
    } cases[] = {
        {"missing program", "/nonexistent/tolvane-metafile", {}},
        {"exits with an error", "/bin/false", {}},
        {"SVG longer than allowed", TOLVANE_METAFILE_CONVERTER, {.outputBytes = 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MetafileConverter(c.program, c.limits).ToSvg(wmf), std::nullopt) << c.what;
    // The real converter with default limits succeeds, so each failure above comes from its case's
    // program or limit.
    EXPECT_NE(platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER).ToSvg(wmf), std::nullopt);
}

// Each metafile costs one converter process until the file changes.
TEST(Pictures, AConvertedMetafileIsKeptUntilTheFileChanges) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/logo.wmf";
    ASSERT_TRUE(QFile::copy(kData + "logo.wmf", file));
    const platform::MetafilePictureReader reader = TestPictureReader();
    const QImage first = reader.LoadPicture(file);
    ASSERT_FALSE(first.isNull());
    // The bounded load reuses the earlier conversion and only scales it to fit 100 x 100 with the
    // aspect ratio kept, which is why Conversions stays at 1.
    EXPECT_EQ(reader.LoadPicture(file, QSize(100, 100)).size(),
              first.size().scaled(100, 100, Qt::KeepAspectRatio));
    EXPECT_EQ(reader.Conversions(), 1);
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // The modification time is moved a minute into the past. An earlier time still counts as a
    // change, so any difference in the time triggers a new conversion.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFile::FileModificationTime));
    touched.close();
    EXPECT_EQ(reader.LoadPicture(file), first);
    EXPECT_EQ(reader.Conversions(), 2) << "the file changed";
    const platform::MetafilePictureReader hanging = TestPictureReader({.timeoutMs = 1000});
    // A failed conversion is remembered too, so three loads of a hanging file cost one converter
    // run and one timeout.
    for (int load = 0; load < 3; ++load) hanging.LoadPicture(kData + "stretchdib-zero-header.wmf");
    EXPECT_EQ(hanging.Conversions(), 1) << "a file that failed is not tried again";
}

// Get(file, transparency, force) returns the blended logo or nullptr. Builds counts how many times
// it was prepared.
TEST(LogoCache, RebuildsOnlyWhenFileOrTransparencyChange) {
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.png", b = dir.path() + "/b.png";
    HalfBlack().save(a);
    HalfBlack().save(b);
    const platform::MetafilePictureReader reader = TestPictureReader();
    LogoCache cache(reader);
    const QImage* logo = cache.Get(a, 50);
    ASSERT_NE(logo, nullptr);
    // The black corner at 50 becomes 127 grey, so the cache blends toward white.
    EXPECT_EQ(logo->pixel(0, 0), qRgb(127, 127, 127));
    cache.Get(a, 50);
    EXPECT_EQ(cache.Builds(), 1);
    // A new transparency on the same file and then a new file each cost a build, which takes the
    // count from 1 to 3.
    cache.Get(a, 20);
    cache.Get(b, 20);
    EXPECT_EQ(cache.Builds(), 3);
    cache.Get(b, 20, true);
    EXPECT_EQ(cache.Builds(), 4) << "a forced rebuild";
    // Out-of-range transparency is treated as 0, so black stays black. It is still a new key, so
    // it costs a build.
    EXPECT_EQ(cache.Get(b, 150)->pixel(0, 0), qRgb(0, 0, 0)) << "transparency 150 is taken as 0";

    // A missing file gives nullptr, and the failure is cached under that file and transparency.
    EXPECT_EQ(cache.Get(dir.path() + "/gone.png", 0), nullptr);
    const int builds = cache.Builds();
    EXPECT_EQ(cache.Get(dir.path() + "/gone.png", 0), nullptr);
    EXPECT_EQ(cache.Builds(), builds) << "a failed load is not retried";
}

// LoadPicture(file, bound, &native) scales down to fit the bound with the aspect ratio kept and
// never enlarges. It reports the file's own size through native. For example, 800 x 400 in a 200 x
// 200 bound gives 200 x 100, and in a 100 x 300 bound the width limits it to 100 x 50.
TEST(Pictures, LoadedNoLargerThanTheBound) {
    QTemporaryDir dir;
    QImage wide(800, 400, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (const char* format : {"jpg", "png"}) ASSERT_TRUE(wide.save(dir.path() + "/wide." + format, format));
    const QSize metafile = TestPictureReader().LoadPicture(kData + "logo.emf").size();
    const struct {
        QString file;
        QSize bound, loaded, native;
    } cases[] = {
        {dir.path() + "/wide.jpg", {200, 200}, {200, 100}, {800, 400}},
        {dir.path() + "/wide.png", {100, 300}, {100, 50}, {800, 400}},
        {dir.path() + "/wide.png", {1000, 1000}, {800, 400}, {800, 400}}, // never enlarged
        {dir.path() + "/wide.png", {}, {800, 400}, {800, 400}},           // no bound
        {kData + "logo.emf", {300, 300}, metafile.scaled(300, 300, Qt::KeepAspectRatio), metafile},
        {dir.path() + "/missing.png", {200, 200}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        // The -5 x -5 start value proves native is always written, even when the load fails and
        // native becomes the invalid QSize().
        QSize native(-5, -5);
        const QImage image = TestPictureReader().LoadPicture(c.file, c.bound, &native);
        EXPECT_EQ(image.size(), c.loaded) << c.file.toStdString();
        EXPECT_EQ(native, c.native) << c.file.toStdString();
    }
}

// Fading toward one colour must match blending over a picture filled with that colour, at every
// tested level from 0 to 99.
TEST(Blend, OverOneColourMatchesTheBlendOverABackgroundPicture) {
    QImage picture(64, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgba(x * 4, y * 32, 255 - x * 4, y < 6 ? 255 : 100));
    for (const QColor background : {QColor(Qt::white), QColor(200, 100, 50)}) {
        QImage backgroundPicture(picture.size(), QImage::Format_RGB32);
        backgroundPicture.fill(background);
        for (int t : {0, 1, 50, 99})
            EXPECT_EQ(FadeTowards(picture, background, t), BlendTransparency(picture, backgroundPicture, t))
                << background.name().toStdString() << " " << t;
    }
}

// PictureFile keeps one picture loaded within its bound. Get reloads only for a different path or
// a changed file, and NativeSize reports the latest load. For example, 40 x 20 fitted into 10 x 10
// becomes 10 x 5.
TEST(PictureFile, LoadedAgainOnlyWhenTheFileChanges) {
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.png", b = dir.path() + "/b.png";
    HalfBlack().save(a);
    HalfBlack().save(b);
    const platform::MetafilePictureReader reader = TestPictureReader();
    PictureFile picture(reader, QSize(10, 10));
    EXPECT_EQ(picture.Get(a).size(), QSize(10, 5));
    EXPECT_EQ(picture.NativeSize(), QSize(40, 20));
    picture.Get(a);
    EXPECT_EQ(picture.Loads(), 1);
    picture.Get(b);
    EXPECT_EQ(picture.Loads(), 2);
    // Overwriting b with a square picture must trigger a reload: a 20 x 20 picture fitted into 10
    // x 10 stays square.
    HalfBlack().scaled(20, 20).save(b);
    EXPECT_EQ(picture.Get(b).size(), QSize(10, 10)) << "the file was replaced";
    EXPECT_EQ(picture.Loads(), 3);
    QFile::remove(b);
    // A deleted file gives a null picture and clears the native size to the invalid QSize().
    EXPECT_TRUE(picture.Get(b).isNull()) << "the file was deleted";
    EXPECT_EQ(picture.NativeSize(), QSize());
}

// A picture wider than kLogoPixels is scaled down to that width before blending. For example,
// 2*kLogoPixels x 100 becomes kLogoPixels x 50, and its black centre at 50 becomes 127 grey.
TEST(LogoCache, LargePictureIsPreparedAtMostPrinterSize) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/long.png";
    QImage picture(2 * kLogoPixels, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.save(file);
    const platform::MetafilePictureReader reader = TestPictureReader();
    LogoCache cache(reader);
    const QImage* logo = cache.Get(file, 50);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(kLogoPixels, 50));
    EXPECT_EQ(logo->pixel(kLogoPixels / 2, 25), qRgb(127, 127, 127));
}

// Child finds a named child widget and records a failure naming it when it is absent.
class LogoSetupTest : public ::testing::Test {
protected:
    template <class T> T* Child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TestServices t;
    LogoSettings logo;
};

// Position 3 enables the top and left boxes and disables tagline option 1, leaving option 0
// checked. Size 1 enables the height box but not the width box. The tooltip gives the native
// height before the width.
TEST_F(LogoSetupTest, ShowsStoredSettingsAndStoresThemOnOk) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/logo.png";
    HalfBlack().save(file);
    logo.file = file;
    logo.position = 3;
    logo.setTop = 0.5;
    logo.setLeft = -0.25;
    logo.size = 1;
    logo.setHeight = 0.75;
    logo.transparency = 40;
    frmGraphic dialog(logo, t.services, t.dir());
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

    // Position 0 disables the top box and enables tagline option 1 again.
    Child<QRadioButton>(dialog, "optPos0")->setChecked(true);
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtSetTop")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag1")->isEnabled());
    Child<QRadioButton>(dialog, "optTag1")->setChecked(true);
    Child<QRadioButton>(dialog, "optSize2")->setChecked(true);
    auto* width = Child<QLineEdit>(dialog, "txtSetWidth");
    // The width box shows validity through its text colour: black for a number, red for trailing
    // junk or a negative width.
    width->setText("1.23456");
    EXPECT_EQ(width->palette().color(QPalette::Text), QColor(Qt::black));
    width->setText("1.5x");
    EXPECT_EQ(width->palette().color(QPalette::Text), QColor(Qt::red)) << "not a clean number";
    width->setText("-2");
    EXPECT_EQ(width->palette().color(QPalette::Text), QColor(Qt::red)) << "a negative width";
    // The last text typed, 1.2345, sits exactly halfway between 1.234 and 1.235 at three decimals,
    // so it tests the rounding rule when OK stores it.
    width->setText("1.2345");
    Child<QSpinBox>(dialog, "txtTransparency")->setValue(10);
    Child<QPushButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(logo.position, 0);
    EXPECT_EQ(logo.tagline, 1);
    EXPECT_EQ(logo.size, 2);
    EXPECT_FLOAT_EQ(float(logo.setWidth), 1.234f) << "rounded to three decimals, half to even";
    EXPECT_EQ(logo.transparency, 10);
}

TEST_F(LogoSetupTest, ShowsStoredSinglesWithAtMostSevenDigits) {
    // The settings hold singles; each box shows the value as it was typed.
    const struct {
        float stored;
        const char* shown;
    } cases[] = {{1.234f, "1.234"},        {0.3f, "0.3"},           {0.1f, "0.1"}, {2.5f, "2.5"},
                 {1.2345678f, "1.234568"}, {1234.567f, "1234.567"}, {7.0f, "7"},   {0.0f, "0"}};
    const char* boxes[] = {"txtSetTop", "txtSetLeft", "txtSetHeight", "txtSetWidth"};
    for (const auto& c : cases) {
        logo.setTop = logo.setLeft = logo.setHeight = logo.setWidth = c.stored;
        frmGraphic dialog(logo, t.services, t.dir());
        for (const char* name : boxes) {
            auto* box = Child<QLineEdit>(dialog, name);
            EXPECT_EQ(box->text(), c.shown) << name;
            // Text that is not red shows that what the box displays passes the box's own check.
            EXPECT_NE(box->palette().color(QPalette::Text), QColor(Qt::red)) << name << " " << c.shown;
        }
    }
}

TEST_F(LogoSetupTest, PreviewOfALargePicture) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/large.png";
    HalfBlack().scaled(4000, 2000).save(file);
    logo.file = file;
    frmGraphic dialog(logo, t.services, t.dir());
    auto* preview = Child<QLabel>(dialog, "picLogo");
    // The preview's longer side is 3600 twips at the dialog's DPI. At 96 DPI that is 240 pixels,
    // so the 4000 x 2000 picture previews at 240 x 120.
    const int longer = int(3600.0 * dialog.logicalDpiX() / 1440.0);
    EXPECT_EQ(preview->pixmap().size(), QSize(longer, longer / 2));
    EXPECT_EQ(preview->toolTip(), "Native image size: 2000 H x 4000 W (pixels)");
    const QColor base = dialog.palette().color(QPalette::Base);
    // The point an eighth of the way across and halfway down lies in the black half.
    const auto blackPart = [&] { return preview->pixmap().toImage().pixel(longer / 8, longer / 4); };
    EXPECT_EQ(blackPart(), qRgb(0, 0, 0));
    // At 50 the black half fades toward the window's Base colour, with each channel halved and
    // truncated.
    Child<QSpinBox>(dialog, "txtTransparency")->setValue(50);
    EXPECT_EQ(blackPart(), qRgb(base.red() / 2, base.green() / 2, base.blue() / 2))
        << "black faded half-way to the window colour";
}

// Position 3 disables tagline option 1 even when it was stored, and moves the choice to option 0.
TEST_F(LogoSetupTest, SetPosDisablesTheTaglineBelowLogo) {
    logo.position = 2;
    logo.tagline = 1;
    frmGraphic dialog(logo, t.services, t.dir());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag1")->isChecked());
    Child<QRadioButton>(dialog, "optPos3")->setChecked(true);
    EXPECT_FALSE(Child<QRadioButton>(dialog, "optTag1")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optTag0")->isChecked());
}

TEST_F(LogoSetupTest, NegativeSizeBecomesZeroWhenLeft) {
    frmGraphic dialog(logo, t.services, t.dir());
    // The dialog is shown and made active so that moving the focus out of a box really happens and
    // fires the box's leave handling.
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
    // Leaving a box rounds it to three decimals. The value -0.0625 is exactly halfway, and half to
    // even gives -0.062, while a negative height is raised to 0 instead.
    EXPECT_EQ(top->text(), "-0.062") << "positions may be negative";
}

TEST_F(LogoSetupTest, InvalidFileAndCancel) {
    logo.file = "/nowhere/logo.bmp";
    // The answer is queued before the dialog is built because the constructor itself shows the
    // message for the stored file.
    t.messages.Answer(platform::MsgAnswer::Ok);
    frmGraphic dialog(logo, t.services, t.dir());
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Not Valid Graphic File");
    EXPECT_EQ(t.messages.shown()[0].text, "/nowhere/logo.bmp");
    EXPECT_EQ(t.messages.shown()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(dialog.LogoFile(), "");
    Child<QPushButton>(dialog, "cmdCancel")->click();
    EXPECT_EQ(logo.file, "/nowhere/logo.bmp") << "Cancel changes nothing";
}

TEST_F(LogoSetupTest, AFileThatIsNoRegularFileIsNotValid) {
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/logo.bmp";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QString("/dev/zero")}) {
        // The messages are cleared on each pass so the count of one belongs to that dialog alone.
        t.messages.clear();
        t.messages.Answer(platform::MsgAnswer::Ok);
        logo.file = file;
        frmGraphic dialog(logo, t.services, t.dir());
        ASSERT_EQ(t.messages.shown().size(), 1u) << file.toStdString();
        EXPECT_EQ(t.messages.shown()[0].title, "Not Valid Graphic File");
        EXPECT_EQ(dialog.LogoFile(), "");
    }
}

TEST_F(LogoSetupTest, AMetafileThatHangsTheConverterIsNotValid) {
    // The short-timeout reader replaces the shared one before the dialog is built, so the hanging
    // file fails within a second.
    t.pictures = TestPictureReader({.timeoutMs = 1000});
    logo.file = kData + "stretchdib-zero-header.wmf";
    t.messages.Answer(platform::MsgAnswer::Ok);
    frmGraphic dialog(logo, t.services, t.dir());
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Not Valid Graphic File");
    EXPECT_EQ(dialog.LogoFile(), "");
}

TEST_F(LogoSetupTest, BrowseAndClear) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/logo.png";
    HalfBlack().save(file);
    // The fake file dialog records each request and returns its answer, or nullopt when the answer
    // is empty, which behaves like Cancel.
    struct Files : platform::FileDialogs {
        QString answer;
        platform::OpenFileRequest asked;
        std::optional<QString> OpenFile(const platform::OpenFileRequest& r) override {
            asked = r;
            return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
        }
    } files;
    files.answer = file;
    t.services.files = &files;
    frmGraphic dialog(logo, t.services, t.dir());
    Child<QPushButton>(dialog, "cmdBrowse")->click();
    EXPECT_EQ(files.asked.title, "Select Logo Graphic File");
    EXPECT_EQ(files.asked.filters.front(),
              "Graphic Files (*.bmp *.emf *.gif *.ico *.jpg *.jpeg *.png *.wmf)");
    // The first filter lists all eight suffixes, with eight further filters after it.
    EXPECT_EQ(files.asked.filters.size(), 9);
    EXPECT_EQ(files.asked.startFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        << "no Logo folder in the database folder: the user's pictures";
    EXPECT_EQ(dialog.LogoFile(), file);
    EXPECT_FALSE(Child<QLabel>(dialog, "picLogo")->pixmap().isNull());
    files.answer.clear();
    Child<QPushButton>(dialog, "cmdBrowse")->click();
    // The second Browse offers the current file as the default name. Cancelling it leaves the file
    // in place.
    EXPECT_EQ(files.asked.defaultName, file);
    EXPECT_EQ(dialog.LogoFile(), file) << "cancelling keeps the file";
    dialog.ClearFile();
    EXPECT_EQ(dialog.LogoFile(), "");
    EXPECT_TRUE(Child<QLabel>(dialog, "picLogo")->pixmap().isNull());
}

TEST_F(LogoSetupTest, BrowseStartsInTheDatabaseFoldersLogoFolder) {
    struct Files : platform::FileDialogs {
        platform::OpenFileRequest asked;
        std::optional<QString> OpenFile(const platform::OpenFileRequest& r) override {
            asked = r;
            return std::nullopt;
        }
    } files;
    t.services.files = &files;
    // The folder is made as upper-case LOGO and reached through drive S, which maps to the office
    // folder. This shows the lookup goes through the drive map and ignores letter case.
    QDir(t.dir()).mkpath("office/LOGO");
    t.drives->SetDrive('S', t.dir() + "/office");
    frmGraphic dialog(logo, t.services, "S:\\");
    Child<QPushButton>(dialog, "cmdBrowse")->click();
    EXPECT_EQ(files.asked.startFolder, t.dir() + "/office/LOGO") << "through the drive map, in any case";
}
