// The whole decryption path: the helper under wine64, loading a stand-in
// for Drake's library from the year's FT folder, for the readers.
#include "DrakeFixtures.h"
#include "drake/ClientSources.h"
#include "drake/PrintFileText.h"
#include "platform/linux/WineDecrypter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace drake;

namespace {

// The stand-in's encoding: "TVENC1", then every byte XOR 0x5A.
QByteArray Encrypted(const QByteArray& text) {
    QByteArray out = "TVENC1";
    for (char c : text) out += char(c ^ 0x5A);
    return out;
}

// Every decrypter here uses the built helper folder and the private Wine prefix named by
// TOLVANE_TEST_WINEPREFIX, so Wine never touches the user's own prefix.
platform::WineDecrypterSettings Settings() {
    platform::WineDecrypterSettings settings;
    settings.helperFolder = TOLVANE_DRKENC_HELPERS;
    settings.environment.insert("WINEPREFIX", qEnvironmentVariable("TOLVANE_TEST_WINEPREFIX"));
    return settings;
}

class Decryption : public ::testing::Test {
protected:
    // Without a prefix the test is skipped, but if TOLVANE_TEST_WINE is set to a nonzero number it
    // fails instead, so a run that demands Wine cannot pass by skipping.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("TOLVANE_TEST_WINEPREFIX")) {
            if (qEnvironmentVariableIntValue("TOLVANE_TEST_WINE")) FAIL() << "no Wine prefix";
            GTEST_SKIP() << "no private Wine prefix (scripts/test makes one)";
        }
        QFile::copy(TOLVANE_STANDIN_DLL, drive.Path("DRAKE16/FT/DRKENCLIB.DLL"));
    }

    // Built for 2016, so every path below sits under DRAKE16.
    fixtures::DrakeDrive drive{2016};
};

} // namespace

TEST_F(Decryption, EfilesThroughTheLibrary) {
    fixtures::EfileFields a, b, plain;
    a.name = "ALPHA ANN";
    b.name = "BRAVO BOB";
    plain.name = "PLAIN PAT";
    drive.Write("DRAKE16/DT/1/CE000000/CE000000.EF6", Encrypted(fixtures::Efile(a)));
    drive.Write("DRAKE16/DT/2/00ECB570/00ECB570.EF6", Encrypted(fixtures::Efile(b)));
    drive.Write("DRAKE16/DT/3/plain.EF6", fixtures::Efile(plain));
    drive.Write("DRAKE16/DT/4/failing.EF6", "TVFAIL the library gives nothing");

    platform::WinePrintFileDecrypter decrypter(Settings());
    DrakeAccess access = drive.Access();
    access.decrypter = &decrypter;
    // Decryption must not leave the program in another working folder, so the folder is compared
    // after the load.
    const QString before = QDir::currentPath();
    DrakeClientList list;
    const LoadResult result = LoadCalculatedReturns(access, kAnyAge, list, {});
    EXPECT_EQ(QDir::currentPath(), before) << "the program's current folder stays";
    QStringList names;
    // The list is indexed from 1 to Count(), not from 0.
    for (int n = 1; n <= list.Count(); ++n) names << list[n].ListText;
    EXPECT_EQ(names, (QStringList{"Alpha Ann", "Bravo Bob", "Plain Pat"}));
    // The library failing on one file is not a decrypter problem; it shows up only as a skip in
    // the load's message.
    EXPECT_EQ(decrypter.LastProblem(), "");
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text,
              "1 encrypted file was skipped: Drake's library in C:\\DRAKE16\\FT returned no text.");
}

TEST_F(Decryption, PathsAreData) {
    const QByteArray text = "SMITH JOHN SUMMARY\r\nline two\r\n";
    // Each name is passed to the helper as plain data; the spaces, the accented letter and the
    // shell characters must reach it unchanged.
    const QStringList names = {"DRAKE16/PF/CE000000.I00", "DRAKE16/PF/with space é.I00",
                               "DRAKE16/PF/$(touch x);'`.I00"};
    platform::WinePrintFileDecrypter decrypter(Settings());
    DrakeAccess access = drive.Access();
    access.decrypter = &decrypter;
    for (const QString& name : names) {
        const QString path = drive.Write(name, Encrypted(text));
        EXPECT_EQ(ReadPrintFileText(access, path), text) << name.toStdString();
    }
    // A name with a line break cannot travel one a line; the helper goes on.
    const QString broken = drive.Write("DRAKE16/PF/two\nlines.I00", Encrypted(text));
    // This file yields empty text, and the next call must still decrypt, so one bad name does not
    // stop the helper.
    EXPECT_TRUE(ReadPrintFileText(access, broken).isEmpty());
    EXPECT_EQ(ReadPrintFileText(access, drive.Path(names[0])), text);
    // A missing file also gives empty text rather than an error.
    EXPECT_TRUE(ReadPrintFileText(access, drive.Path("DRAKE16/PF/gone.I00")).isEmpty());
    // Once the scan has ended, no file "x" may exist in PF or the current folder, which shows the
    // "$(touch x)" name was never run as a command.
    decrypter.EndScan();
    EXPECT_FALSE(QFileInfo::exists(drive.Path("DRAKE16/PF/x")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("x")));
}

TEST_F(Decryption, LibraryWithoutTheFunction) {
    QFile::remove(drive.Path("DRAKE16/FT/DRKENCLIB.DLL"));
    // The helper executable is a real Windows image, but it lacks the expected export, so loading
    // gets past the format check and fails at the function lookup.
    QFile::copy(QString(TOLVANE_DRKENC_HELPERS) + "/tolvane-drkenc-x64.exe",
                drive.Path("DRAKE16/FT/DRKENCLIB.DLL"));
    platform::WinePrintFileDecrypter decrypter(Settings());
    const auto text =
        decrypter.Decrypt(drive.Path("DRAKE16/FT"), drive.Write("DRAKE16/PF/a", Encrypted("x")));
    EXPECT_FALSE(text);
    EXPECT_EQ(decrypter.LastProblem(),
              drive.Path("DRAKE16/FT") + "/DRKENCLIB.DLL has no function GETDECRYPTEDSTRINGFROMPRINTFILE.");
}

// A load passes the encrypted files over with Wine's reason, once, and
// reads the plain ones.
TEST(DecryptionUnavailable, TheLoadSaysWhy) {
    // This is a plain TEST, so it runs without a Wine prefix; nothing here starts Wine.
    fixtures::DrakeDrive drive(2016);
    QFile::copy(TOLVANE_STANDIN_DLL, drive.Path("DRAKE16/FT/DRKENCLIB.DLL"));
    fixtures::EfileFields plain, secret;
    plain.name = "PLAIN PAT";
    drive.Write("DRAKE16/DT/1/plain.EF6", fixtures::Efile(plain));
    drive.Write("DRAKE16/DT/2/a.EF6", Encrypted(fixtures::Efile(secret)));
    drive.Write("DRAKE16/DT/3/b.EF6", Encrypted(fixtures::Efile(secret)));
    platform::WineDecrypterSettings noWine = Settings();
    noWine.wine64 = "/nonexistent/wine64";
    platform::WinePrintFileDecrypter withoutWine(noWine);
    DrakeAccess access = drive.Access();
    access.decrypter = &withoutWine;
    DrakeClientList list;
    // The two encrypted files fail for the same reason, so the message counts both and gives that
    // reason only once.
    const LoadResult result = LoadCalculatedReturns(access, kAnyAge, list, {});
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[1].ListText, "Plain Pat");
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text,
              "2 encrypted files were skipped: Wine was not found (Debian's wine64 package).");
}

// Without Wine, the helper or a usable library, files are passed over and
// the reason is kept; none of these start Wine.
TEST(DecryptionUnavailable, Reasons) {
    fixtures::DrakeDrive drive(2016);
    QFile::copy(TOLVANE_STANDIN_DLL, drive.Path("DRAKE16/FT/DRKENCLIB.DLL"));
    const QString folder = drive.Path("DRAKE16/FT");
    const QString file = drive.Write("DRAKE16/PF/a", Encrypted("x"));

    platform::WineDecrypterSettings noWine = Settings();
    noWine.wine64 = "/nonexistent/wine64";
    platform::WinePrintFileDecrypter withoutWine(noWine);
    EXPECT_FALSE(withoutWine.Decrypt(folder, file));
    EXPECT_EQ(withoutWine.LastProblem(), "Wine was not found (Debian's wine64 package).");

    platform::WineDecrypterSettings noHelper = Settings();
    // A helper folder that does not exist must fail before Wine is started.
    noHelper.helperFolder = drive.Path("nowhere");
    platform::WinePrintFileDecrypter withoutHelper(noHelper);
    EXPECT_FALSE(withoutHelper.Decrypt(folder, file));
    EXPECT_TRUE(withoutHelper.LastProblem().startsWith("the helper "))
        << withoutHelper.LastProblem().toStdString();

    // A 32-bit library needs 32-bit Wine.
    QFile dll(folder + "/DRKENCLIB.DLL");
    ASSERT_TRUE(dll.open(QIODevice::ReadWrite));
    QByteArray bytes = dll.readAll();
    // The PE header's offset is stored little-endian at 0x3C; the two bytes four past it are the
    // machine field, and here they are rewritten to 0x014C, the 32-bit x86 value.
    const quint32 pe = quint8(bytes[0x3C]) | quint8(bytes[0x3D]) << 8;
    bytes[pe + 4] = char(0x4C);
    bytes[pe + 5] = char(0x01);
    dll.seek(0);
    dll.write(bytes);
    dll.close();
    platform::WineDecrypterSettings no32 = Settings();
    // With the 32-bit library and no wine32 binary, the problem must name wine32 rather than fall
    // back to wine64.
    no32.wine32 = "/nonexistent/wine";
    platform::WinePrintFileDecrypter without32(no32);
    EXPECT_FALSE(without32.Decrypt(folder, file));
    EXPECT_TRUE(without32.LastProblem().contains("wine32")) << without32.LastProblem().toStdString();

    // Not a Windows library at all.
    QFile::remove(folder + "/DRKENCLIB.DLL");
    // A text file with the library's name must be rejected by the format check before any load is
    // tried.
    drive.Write("DRAKE16/FT/DRKENCLIB.DLL", "not a library");
    platform::WinePrintFileDecrypter notLibrary(Settings());
    EXPECT_FALSE(notLibrary.Decrypt(folder, file));
    EXPECT_TRUE(notLibrary.LastProblem().endsWith("is not a Windows library for x86 or x86-64."));
}
