/*
 * Checks how settings::LoadMainSettings turns stored section/key texts into MainSettings members
 * and how SaveMainSettings writes them back. Loading is tested for the defaults of an empty store,
 * the normalisation of bad or out-of-range texts, and each number's range edges. Saving is tested
 * for its text formats, for removing older keys while leaving other sections, and for writing
 * exactly the expected set of keys. kKeyCases ties each written key to a setter and its expected
 * text; two tests use it with RecordingStore, which mirrors every write and removal, to prove both
 * the full key set and that each member owns its own key. ApplyAutoErase is checked last.
 */
#include "app/MainSettings.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using platform::MemorySettingsStore;

namespace {

// The installation context that LoadMainSettings uses for defaults; with an empty store DBFolder
// reads as /opt/tolvane and DrakeYear as "2024".
const SettingsContext kContext{"/opt/tolvane", 2024};

// Remembers every key written and still present, so that a test can compare
// the whole written set with the keys it expects.
class RecordingStore : public MemorySettingsStore {
public:
    using Keys = std::map<std::pair<QString, QString>, QString>;
    // Writes to the memory store first, so reads behave as in MemorySettingsStore, and then
    // records the same text under its section and key.
    void WriteSetting(const QString& section, const QString& key, const QString& value) override {
        MemorySettingsStore::WriteSetting(section, key, value);
        written[{section, key}] = value;
    }
    // Erasing here keeps written to the keys still present, so keys a save removes, such as older
    // ones, do not show up as written.
    void RemoveSetting(const QString& section, const QString& key) override {
        MemorySettingsStore::RemoveSetting(section, key);
        written.erase({section, key});
    }
    // Ordered by section and then key, so the lines from Differences always come out in the same
    // order.
    Keys written;
};

// The keys that differ between two written sets, one line each; empty when
// they are the same.
std::string Differences(const RecordingStore::Keys& expected, const RecordingStore::Keys& written) {
    // Works in two passes: each expected key is reported as missing or with its wrong text, then
    // each written key not expected is reported. For example, expected {Default/A = "1"} against
    // written {Default/A = "2", X/B = "y"} gives the line Default/A = "2", expected "1" and the
    // line unexpected X/B = "y".
    std::string out;
    // Prints a key as section/key for the report lines.
    const auto name = [](const auto& key) { return (key.first + "/" + key.second).toStdString(); };
    for (const auto& [key, value] : expected) {
        const auto found = written.find(key);
        if (found == written.end())
            out += "missing " + name(key) + "\n";
        else if (found->second != value)
            out += name(key) + " = \"" + found->second.toStdString() + "\", expected \"" +
                   value.toStdString() + "\"\n";
    }
    for (const auto& [key, value] : written)
        if (!expected.count(key)) out += "unexpected " + name(key) + " = \"" + value.toStdString() + "\"\n";
    return out;
}

using M = MainSettings;

// Every key written at exit, each with a value other than its default and its
// written text; the values are chosen to differ from each other where the
// formats allow it.
struct KeyCase {
    const char* section;
    const char* key;
    const char* text;
    // Changes only the member that the key is meant to hold; the change must give exactly text
    // when saved.
    std::function<void(MainSettings&)> set;
};
// Each value differs from its default, so a key that is not written or is written from the wrong
// member shows up. Font3 Italics uses False because that font's italic defaults to true. The table
// also fixes the formats: booleans are written as True or False, a \r\n in an address becomes \f,
// and a colour is written as the decimal of its integer, so 0x0000FF is written as 255 and
// 0xFF0000 as 16711680.
const KeyCase kKeyCases[] = {
    {"Default", "DBFolder", "/srv/office", [](M& s) { s.DBFolder = "/srv/office"; }},
    {"Default", "WindowState", "2", [](M& s) { s.WindowState = 2; }},
    {"Default", "Height", "6000.5", [](M& s) { s.Height = 6000.5; }},
    {"Default", "Width", "9000.25", [](M& s) { s.Width = 9000.25; }},
    {"Default", "ForceCaps", "True", [](M& s) { s.ForceCaps = true; }},
    {"Default", "ForceCopies", "True", [](M& s) { s.ForceCopies = true; }},
    {"Default", "NoPtrWarnings", "True", [](M& s) { s.NoPtrWarnings = true; }},
    {"Default", "BarCodePos", "3", [](M& s) { s.BarCodePos = 3; }},
    {"Default", "BarCodeKind", "1", [](M& s) { s.BarCodeKind = 1; }},
    {"IMb", "BarcodeID", "01", [](M& s) { s.ImbBarcodeId = "01"; }},
    {"IMb", "ServiceTypeID", "234", [](M& s) { s.ImbServiceType = "234"; }},
    {"IMb", "MailerID", "567094", [](M& s) { s.ImbMailerId = "567094"; }},
    {"IMb", "Serial", "987654321", [](M& s) { s.ImbSerial = "987654321"; }},
    {"IMb", "SerialCounter", "True", [](M& s) { s.ImbSerialCounter = true; }},
    {"IMb", "HumanReadable", "True", [](M& s) { s.ImbHumanReadable = true; }},
    {"Default", "EnvSize", "COM-10 on HP", [](M& s) { s.EnvSize = "COM-10 on HP"; }},
    {"Default", "AutoClear", "True", [](M& s) { s.AutoClear = true; }},
    {"Default", "RetAddr", "Acme Tax\f1 Main St", [](M& s) { s.RetAddr = "Acme Tax\r\n1 Main St"; }},
    {"Default", "MailAddr", "Jane Doe\f2 Oak Ave\fSpringfield, IL 62704",
     [](M& s) { s.MailAddr = "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704"; }},
    {"Default", "PostNet", "62704-1234", [](M& s) { s.PostNet = "62704-1234"; }},
    {"Default", "EnvTagline", "Thank you", [](M& s) { s.EnvTagline = "Thank you"; }},
    {"Default", "PrintLogo", "1", [](M& s) { s.PrintLogo = 1; }},
    {"Default", "LogoFile", "/srv/office/logo.png", [](M& s) { s.LogoFile = "/srv/office/logo.png"; }},
    {"Default", "LogoPosOption", "3", [](M& s) { s.LogoPosOption = 3; }},
    {"Default", "LogoSetTop", "1.25", [](M& s) { s.LogoSetTop = 1.25; }},
    {"Default", "LogoSetLeft", "0.5", [](M& s) { s.LogoSetLeft = 0.5; }},
    {"Default", "LogoSizeOption", "2", [](M& s) { s.LogoSizeOption = 2; }},
    {"Default", "LogoSetHeight", "0.75", [](M& s) { s.LogoSetHeight = 0.75; }},
    {"Default", "LogoSetWidth", "2.5", [](M& s) { s.LogoSetWidth = 2.5; }},
    {"Default", "LogoTaglineOption", "1", [](M& s) { s.LogoTaglineOption = 1; }},
    {"Default", "LogoTransparency", "40", [](M& s) { s.LogoTransparency = 40; }},
    {"Default", "RetCatFilterOn", "True", [](M& s) { s.RetCatFilterOn = true; }},
    {"Default", "MailCatFilterOn", "True", [](M& s) { s.MailCatFilterOn = true; }},
    {"Default", "RetCatFilter", "AB", [](M& s) { s.RetCatFilter = "AB"; }},
    {"Default", "MailCatFilter", "C", [](M& s) { s.MailCatFilter = "C"; }},
    {"Default", "NoCategoryReminder", "True", [](M& s) { s.NoCategoryReminder = true; }},
    {"Default", "NoDrake", "True", [](M& s) { s.NoDrake = true; }},
    {"Default", "DrakePFDir", "D:\\DRAKE#\\PF", [](M& s) { s.DrakePFDir = "D:\\DRAKE#\\PF"; }},
    {"Default", "DrakeFTDir", "E:\\DRAKE#\\FT", [](M& s) { s.DrakeFTDir = "E:\\DRAKE#\\FT"; }},
    {"Default", "DrakeYear", "2023", [](M& s) { s.DrakeYear = "2023"; }},
    {"Default", "DrakeRetList", "2", [](M& s) { s.DrakeRetList = 2; }},
    {"Default", "DrakeMailList", "1", [](M& s) { s.DrakeMailList = 1; }},
    {"Default", "DrakeIgnoreTest", "True", [](M& s) { s.DrakeIgnoreTest = true; }},
    {"Default", "DrakePFAge", "7", [](M& s) { s.DrakePFAge = 7; }},
    {"Default", "DrakeFAFilter", "Anytown", [](M& s) { s.DrakeFAFilter = "Anytown"; }},
    {"Default", "DrakeCase", "2", [](M& s) { s.DrakeCase = 2; }},
    {"Default", "EnvFilterOn", "True", [](M& s) { s.EnvFilterOn = true; }},
    {"Default", "EnvFilterList", ",HP,Brother,", [](M& s) { s.EnvFilterList = ",HP,Brother,"; }},
    {"Default", "ListFontSize", "13", [](M& s) { s.ListFontSize = 13; }},
    {"Default", "StampImage", "/srv/office/stamp.png", [](M& s) { s.StampImage = "/srv/office/stamp.png"; }},
    {"Default", "AskPrinter", "Brother HL", [](M& s) { s.AskPrinter = "Brother HL"; }},
    {"Update", "AutoUpdate", "1", [](M& s) { s.AutoUpdateSetting = 1; }},
    {"Font1", "Name", "Liberation Serif", [](M& s) { s.Fonts[0].name = "Liberation Serif"; }},
    {"Font1", "Size", "10", [](M& s) { s.Fonts[0].size = 10; }},
    {"Font1", "Bold", "True", [](M& s) { s.Fonts[0].bold = true; }},
    {"Font1", "Italics", "True", [](M& s) { s.Fonts[0].italic = true; }},
    {"Font1", "Underlined", "True", [](M& s) { s.Fonts[0].underline = true; }},
    {"Font1", "Color", "255", [](M& s) { s.Fonts[0].color = 0x0000FF; }},
    {"Font2", "Name", "DejaVu Sans", [](M& s) { s.Fonts[1].name = "DejaVu Sans"; }},
    {"Font2", "Size", "16", [](M& s) { s.Fonts[1].size = 16; }},
    {"Font2", "Bold", "True", [](M& s) { s.Fonts[1].bold = true; }},
    {"Font2", "Italics", "True", [](M& s) { s.Fonts[1].italic = true; }},
    {"Font2", "Underlined", "True", [](M& s) { s.Fonts[1].underline = true; }},
    {"Font2", "Color", "65280", [](M& s) { s.Fonts[1].color = 0x00FF00; }},
    {"Font3", "Name", "Courier New", [](M& s) { s.Fonts[2].name = "Courier New"; }},
    {"Font3", "Size", "9", [](M& s) { s.Fonts[2].size = 9; }},
    {"Font3", "Bold", "True", [](M& s) { s.Fonts[2].bold = true; }},
    {"Font3", "Italics", "False", [](M& s) { s.Fonts[2].italic = false; }},
    {"Font3", "Underlined", "True", [](M& s) { s.Fonts[2].underline = true; }},
    {"Font3", "Color", "16711680", [](M& s) { s.Fonts[2].color = 0xFF0000; }},
};

} // namespace

// What each key reads as when it is missing from the store.
TEST(MainSettings, DefaultsOfAnEmptyStore) {
    // Each member is read from an empty store, so every value here is a default. The third font
    // differs from the first by defaulting to italic, and LastUpdateCheck defaults to 1 January
    // 2000.
    MemorySettingsStore store;
    const MainSettings s = settings::LoadMainSettings(store, kContext);
    EXPECT_EQ(s.DBFolder, "/opt/tolvane");
    EXPECT_EQ(s.WindowState, 0);
    EXPECT_EQ(s.Height, 5775);
    EXPECT_EQ(s.Width, 7065);
    EXPECT_FALSE(s.ForceCaps);
    EXPECT_EQ(s.BarCodePos, 2);
    EXPECT_EQ(s.DrakePFDir, "C:\\DRAKE#\\PF");
    EXPECT_EQ(s.DrakeFTDir, "C:\\DRAKE#\\FT");
    EXPECT_EQ(s.DrakeYear, "2024");
    EXPECT_EQ(s.DrakeRetList, 0);
    EXPECT_EQ(s.DrakeMailList, 0);
    EXPECT_EQ(s.ListFontSize, 9);
    EXPECT_EQ(s.AutoUpdateSetting, 0);
    EXPECT_EQ(s.LastUpdateCheck, QDate(2000, 1, 1));
    EXPECT_EQ(s.Fonts[0].name, "Arial");
    EXPECT_EQ(s.Fonts[0].size, 12);
    EXPECT_FALSE(s.Fonts[0].bold);
    EXPECT_FALSE(s.Fonts[0].italic);
    EXPECT_FALSE(s.Fonts[0].underline);
    EXPECT_EQ(s.Fonts[0].color, 0u);
    EXPECT_EQ(s.Fonts[1].size, 14);
    EXPECT_TRUE(s.Fonts[2].italic);
    EXPECT_EQ(s.Fonts[2].name, "Arial");
}

// Stored texts and what they read as.
TEST(MainSettings, StoredValuesAndTheirNormalisation) {
    // Each case stores one text and checks only the member it should affect. Some cases show how
    // texts are normalised: an even ListFontSize reads as the next odd size, and a stored
    // DrakePFDir also moves the DrakeFTDir default to its drive. A LastUpdateCheck of 11/02/2026
    // reads month first, as 2 November 2026. An IMb MailerID with a letter, or a ten-digit Serial,
    // reads as empty, while the nine-digit serial in kKeyCases is kept. An empty Font3 Italics
    // keeps the default true, while "false" turns it off.
    const struct {
        const char* section;
        const char* key;
        const char* stored;
        std::function<bool(const MainSettings&)> check;
    } cases[] = {
        {"Default", "ListFontSize", "8", [](auto& s) { return s.ListFontSize == 9; }},
        {"Default", "ListFontSize", "10", [](auto& s) { return s.ListFontSize == 11; }},
        {"Default", "ListFontSize", "12", [](auto& s) { return s.ListFontSize == 13; }},
        {"Default", "ListFontSize", "18", [](auto& s) { return s.ListFontSize == 17; }},
        {"Default", "ListFontSize", "abc", [](auto& s) { return s.ListFontSize == 9; }},
        {"Update", "AutoUpdate", "5", [](auto& s) { return s.AutoUpdateSetting == 0; }},
        {"Update", "AutoUpdate", "7", [](auto& s) { return s.AutoUpdateSetting == 0; }}, // monthly
        {"Update", "AutoUpdate", "2", [](auto& s) { return s.AutoUpdateSetting == 2; }},
        {"Default", "Height", "4000", [](auto& s) { return s.Height == 5775; }},
        {"Default", "Width", "9000", [](auto& s) { return s.Width == 9000; }},
        {"Default", "Width", "1e999", [](auto& s) { return s.Width == 7065; }},
        {"Default", "ForceCaps", "true", [](auto& s) { return s.ForceCaps; }},
        {"Default", "ForceCaps", "garbage", [](auto& s) { return !s.ForceCaps; }},
        {"Default", "BarCodePos", "9", [](auto& s) { return s.BarCodePos == 2; }},
        {"Default", "BarCodeKind", "3", [](auto& s) { return s.BarCodeKind == 0; }},
        {"Default", "BarCodeKind", "2", [](auto& s) { return s.BarCodeKind == 2; }},
        {"IMb", "MailerID", "12a456", [](auto& s) { return s.ImbMailerId.isEmpty(); }},
        {"IMb", "Serial", "1234567890", [](auto& s) { return s.ImbSerial.isEmpty(); }},
        {"IMb", "BarcodeID", "00", [](auto& s) { return s.ImbBarcodeId == "00"; }},
        {"Default", "MailAddr", "Jo\fMain St", [](auto& s) { return s.MailAddr == "Jo\r\nMain St"; }},
        {"Default", "DrakePFDir", "D:\\DRAKE#\\PF", [](auto& s) { return s.DrakeFTDir == "D:\\DRAKE#\\FT"; }},
        {"Default", "DrakeShowPF", "False",
         [](auto& s) { return s.DrakeRetList == 1 && s.DrakeMailList == 1; }},
        {"Default", "LogoSetTop", "1.25", [](auto& s) { return s.LogoSetTop == 1.25; }},
        {"Default", "PrintLogo", "x", [](auto& s) { return s.PrintLogo == 0; }},
        {"Update", "LastUpdateCheck", "not a date",
         [](auto& s) { return s.LastUpdateCheck == QDate(2000, 1, 1); }},
        {"Update", "LastUpdateCheck", "11/02/2026",
         [](auto& s) { return s.LastUpdateCheck == QDate(2026, 11, 2); }},
        {"Font2", "Size", "0", [](auto& s) { return s.Fonts[1].size == 14; }},
        {"Font2", "Size", "20", [](auto& s) { return s.Fonts[1].size == 20; }},
        {"Font3", "Italics", "", [](auto& s) { return s.Fonts[2].italic; }},
        {"Font3", "Italics", "false", [](auto& s) { return !s.Fonts[2].italic; }},
        {"Font1", "Bold", "true", [](auto& s) { return s.Fonts[0].bold; }},
        {"Font1", "Name", "", [](auto& s) { return s.Fonts[0].name == "Arial"; }},
        {"Font1", "Color", "255", [](auto& s) { return s.Fonts[0].color == 255u; }},
        {"Font1", "Color", "", [](auto& s) { return s.Fonts[0].color == 0u; }},
        // Numbers outside their range: sizes move to the nearer bound, choices keep their default.
        {"Default", "Height", "1e30", [](auto& s) { return s.Height == settings::kMaxHeight; }},
        {"Default", "Width", "1e300", [](auto& s) { return s.Width == settings::kMaxWidth; }},
        {"Default", "Width", "-1e300", [](auto& s) { return s.Width == 7065; }},
        {"Default", "WindowState", "7", [](auto& s) { return s.WindowState == 0; }},
        {"Default", "LogoPosOption", "-3", [](auto& s) { return s.LogoPosOption == 0; }},
        {"Default", "LogoTaglineOption", "42", [](auto& s) { return s.LogoTaglineOption == 0; }},
        {"Default", "LogoSetHeight", "1e30", [](auto& s) { return s.LogoSetHeight == 0; }},
        {"Default", "LogoSetLeft", "-1e30", [](auto& s) { return s.LogoSetLeft == 0; }},
        {"Default", "LogoSetLeft", "-0.5", [](auto& s) { return s.LogoSetLeft == -0.5; }},
        {"Default", "ListFontSize", "100000", [](auto& s) { return s.ListFontSize == 17; }},
        {"Font2", "Size", "100000", [](auto& s) { return s.Fonts[1].size == 120; }},
        {"Font2", "Size", "-5", [](auto& s) { return s.Fonts[1].size == 1; }},
    };
    // A new store for each case, so no key from an earlier case can change what a later one reads.
    for (const auto& c : cases) {
        MemorySettingsStore store;
        store.WriteSetting(c.section, c.key, c.stored);
        EXPECT_TRUE(c.check(settings::LoadMainSettings(store, kContext)))
            << c.section << "/" << c.key << " = " << c.stored;
    }
    // DrakeShowPF False chooses 1 as the list default, so the out-of-range 9 falls back to 1
    // instead of the usual 0.
    MemorySettingsStore store;
    store.WriteSetting("Default", "DrakeShowPF", "False");
    store.WriteSetting("Default", "DrakeRetList", "9");
    EXPECT_EQ(settings::LoadMainSettings(store, kContext).DrakeRetList, 1)
        << "a list source out of range takes the default the older key chose";
}

namespace {

// Takes the member as a template argument and converts it to double, so one table row type can
// read both int and double members.
template <auto member> double Value(const MainSettings& s) { return double(s.*member); }

} // namespace

// Each number of the key table at both edges of its range, and one step
// beyond each: an edge reads as itself, a value beyond keeps the default (or,
// for the window size, moves to the edge).
TEST(MainSettings, RangesHoldTheirEdgesAndNothingBeyond) {
    using settings::kMaxHeight, settings::kMaxInches, settings::kMaxWidth, settings::kMinHeight,
        settings::kMinWidth, settings::kLastAgeChoice;
    // Each row gives a key's lowest and highest accepted value, the step that goes one past each,
    // and what a value beyond each edge reads as.
    const struct {
        const char* section;
        const char* key;
        double (*value)(const MainSettings&);
        double low, high, step;
        double belowReads, aboveReads;
    } cases[] = {
        {"Default", "WindowState", Value<&M::WindowState>, 0, 2, 1, 0, 0},
        {"Default", "Height", Value<&M::Height>, kMinHeight, kMaxHeight, 1, kMinHeight, kMaxHeight},
        {"Default", "Width", Value<&M::Width>, kMinWidth, kMaxWidth, 1, kMinWidth, kMaxWidth},
        {"Default", "BarCodePos", Value<&M::BarCodePos>, 1, 3, 1, 2, 2},
        {"Default", "PrintLogo", Value<&M::PrintLogo>, 0, 1, 1, 0, 0},
        {"Default", "LogoPosOption", Value<&M::LogoPosOption>, 0, 3, 1, 0, 0},
        {"Default", "LogoSetTop", Value<&M::LogoSetTop>, -kMaxInches, kMaxInches, 0.01, 0, 0},
        {"Default", "LogoSetLeft", Value<&M::LogoSetLeft>, -kMaxInches, kMaxInches, 0.01, 0, 0},
        {"Default", "LogoSizeOption", Value<&M::LogoSizeOption>, 0, 2, 1, 0, 0},
        {"Default", "LogoSetHeight", Value<&M::LogoSetHeight>, 0, kMaxInches, 0.01, 0, 0},
        {"Default", "LogoSetWidth", Value<&M::LogoSetWidth>, 0, kMaxInches, 0.01, 0, 0},
        {"Default", "LogoTaglineOption", Value<&M::LogoTaglineOption>, 0, 1, 1, 0, 0},
        {"Default", "LogoTransparency", Value<&M::LogoTransparency>, 0, 99, 1, 0, 0},
        {"Default", "DrakeRetList", Value<&M::DrakeRetList>, 0, 2, 1, 0, 0},
        {"Default", "DrakeMailList", Value<&M::DrakeMailList>, 0, 2, 1, 0, 0},
        {"Default", "DrakePFAge", Value<&M::DrakePFAge>, 0, kLastAgeChoice, 1, 0, 0},
        {"Default", "DrakeCase", Value<&M::DrakeCase>, 0, 2, 1, 0, 0},
        {"Update", "AutoUpdate", Value<&M::AutoUpdateSetting>, 0, 3, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Four texts per row. For BarCodePos, with range 1 to 3 and step 1: "1" reads 1, "3" reads
        // 3, "0" reads the default 2, and "4" reads 2.
        const std::pair<double, double> stored[] = {{c.low, c.low},
                                                    {c.high, c.high},
                                                    {c.low - c.step, c.belowReads},
                                                    {c.high + c.step, c.aboveReads}};
        for (const auto& [text, reads] : stored) {
            MemorySettingsStore store;
            store.WriteSetting(c.section, c.key, QString::number(text));
            // EXPECT_FLOAT_EQ allows for rounding in QString::number and the parse of fractional
            // steps such as 0.01.
            EXPECT_FLOAT_EQ(c.value(settings::LoadMainSettings(store, kContext)), reads)
                << c.section << "/" << c.key << " = " << text;
        }
    }
}

// Starts from the defaults and changes a few members to fix the written text of each kind of
// value. The fraction of Height is kept, while a font size of 14.4 is written as "14". A colour is
// written in decimal, so 0x00FF0000 becomes "16711680". Unchanged booleans and AutoUpdate are
// still written with their default texts.
TEST(MainSettings, WrittenFormats) {
    MemorySettingsStore store;
    MainSettings s = settings::LoadMainSettings(store, kContext);
    s.ForceCaps = true;
    s.Height = 6000.5;
    s.BarCodePos = 1;
    s.RetAddr = "Acme\r\n1 Main St";
    s.Fonts[2].bold = true;
    s.Fonts[0].color = 0x00FF0000;
    s.Fonts[1].size = 14.4;
    s.DBFolder = "";
    settings::SaveMainSettings(store, s);

    EXPECT_EQ(store.ReadSetting("Default", "ForceCaps"), "True");
    EXPECT_EQ(store.ReadSetting("Default", "ForceCopies"), "False");
    EXPECT_EQ(store.ReadSetting("Default", "Height"), "6000.5");
    EXPECT_EQ(store.ReadSetting("Default", "BarCodePos"), "1");
    EXPECT_EQ(store.ReadSetting("Default", "RetAddr"), "Acme\f1 Main St");
    EXPECT_EQ(store.ReadSetting("Font3", "Bold"), "True");
    EXPECT_EQ(store.ReadSetting("Font1", "Color"), "16711680");
    EXPECT_EQ(store.ReadSetting("Font2", "Size"), "14");
    EXPECT_EQ(store.ReadSetting("Update", "AutoUpdate"), "0");
    EXPECT_FALSE(store.HasSetting("Default", "DBFolder")) << "an empty folder is not written";
    EXPECT_FALSE(store.HasSetting("Update", "LastUpdateCheck")) << "written by the update check only";
}

// The older keys Printer, DrakeShowPF and DrakeExpFile are seeded with a key in another section;
// saving must remove the three older keys and leave Fav1/Name as it was.
TEST(MainSettings, RoundTripAndOlderKeysRemoved) {
    MemorySettingsStore store;
    store.WriteSetting("Default", "Printer", "old");
    store.WriteSetting("Default", "DrakeShowPF", "False");
    store.WriteSetting("Default", "DrakeExpFile", "old");
    store.WriteSetting("Fav1", "Name", "kept");
    MainSettings s = settings::LoadMainSettings(store, kContext);
    s.MailAddr = "Jane Doe\r\n2 Oak Ave\r\nAnytown, ST 12345";
    s.EnvTagline = "Thank you";
    s.LogoTransparency = 40;
    s.EnvFilterOn = true;
    s.EnvFilterList = ",HP,";
    s.Fonts[0].name = "Liberation Serif";
    settings::SaveMainSettings(store, s);

    for (const char* old : {"Printer", "DrakeShowPF", "DrakeExpFile"})
        EXPECT_FALSE(store.HasSetting("Default", old)) << old;
    EXPECT_EQ(store.ReadSetting("Fav1", "Name"), "kept");
    // DrakeShowPF only chose a default; the list sources it chose are now stored.
    MainSettings reloaded = settings::LoadMainSettings(store, kContext);
    // The list source that DrakeShowPF False chose is stored by the save, so it still reads as 1
    // after the older key is gone.
    EXPECT_EQ(reloaded.DrakeRetList, 1);
    // With the key removed, DrakeShowPF reads as its default true, so it is copied from s before
    // the whole settings are compared.
    EXPECT_TRUE(reloaded.DrakeShowPF);
    reloaded.DrakeShowPF = s.DrakeShowPF;
    EXPECT_EQ(reloaded, s);
}

// Every member changed at once: exactly the expected keys are written, with
// the expected texts, and reading them back gives the same settings.
TEST(MainSettings, EveryKeyWrittenAndReadBack) {
    // Applies every setter to one settings value and builds the expected key map from the same
    // table, so a key written but missing from kKeyCases is reported as unexpected.
    MemorySettingsStore empty;
    MainSettings s = settings::LoadMainSettings(empty, kContext);
    RecordingStore::Keys expected;
    for (const auto& c : kKeyCases) {
        c.set(s);
        expected[{c.section, c.key}] = c.text;
    }
    // These two members change here only to prove that a save writes neither of them.
    s.DrakeShowPF = false;                 // only read, never written
    s.LastUpdateCheck = QDate(2026, 3, 2); // written by the update check only
    RecordingStore store;
    settings::SaveMainSettings(store, s);
    EXPECT_EQ(Differences(expected, store.written), "");

    MainSettings reloaded = settings::LoadMainSettings(store, kContext);
    // Neither of the two is read back from the save: DrakeShowPF and LastUpdateCheck read as their
    // defaults and are copied over before the full compare.
    EXPECT_TRUE(reloaded.DrakeShowPF);
    EXPECT_EQ(reloaded.LastUpdateCheck, QDate(2000, 1, 1));
    reloaded.DrakeShowPF = s.DrakeShowPF;
    reloaded.LastUpdateCheck = s.LastUpdateCheck;
    EXPECT_EQ(reloaded, s);
}

// One member changed at a time: only its own key changes. This catches two
// keys that share a member or have their members swapped, which equal values
// would hide above.
TEST(MainSettings, EachMemberHasItsOwnKey) {
    // The keys written for the defaults are the baseline. Each case changes one member and expects
    // the baseline with only that key's text replaced, and the reload must equal the changed
    // settings.
    MemorySettingsStore empty;
    const MainSettings defaults = settings::LoadMainSettings(empty, kContext);
    RecordingStore unchanged;
    settings::SaveMainSettings(unchanged, defaults);
    for (const auto& c : kKeyCases) {
        MainSettings s = defaults;
        c.set(s);
        // A setter that left the defaults unchanged would make this case prove nothing, so the
        // test stops here instead.
        ASSERT_NE(s, defaults) << c.key;
        RecordingStore store;
        settings::SaveMainSettings(store, s);
        RecordingStore::Keys expected = unchanged.written;
        expected[{c.section, c.key}] = c.text;
        EXPECT_EQ(Differences(expected, store.written), "") << "changed " << c.section << "/" << c.key;
        EXPECT_EQ(settings::LoadMainSettings(store, kContext), s) << c.section << "/" << c.key;
    }
}

// With AutoClear off, ApplyAutoErase changes nothing. With it on, only the return address, mail
// address, tagline and PostNet are emptied, while the logo file and fonts are kept.
TEST(MainSettings, AutoEraseEmptiesOnlyTheEnvelopeFields) {
    MainSettings s;
    s.RetAddr = "From";
    s.MailAddr = "To";
    s.EnvTagline = "Tag";
    s.PostNet = "12345";
    s.LogoFile = "logo.png";
    s.Fonts[0].name = "Courier";
    MainSettings off = s;
    settings::ApplyAutoErase(off);
    EXPECT_EQ(off, s) << "Auto-Erase off changes nothing";
    s.AutoClear = true;
    settings::ApplyAutoErase(s);
    EXPECT_TRUE(s.RetAddr.isEmpty() && s.MailAddr.isEmpty() && s.EnvTagline.isEmpty() && s.PostNet.isEmpty());
    EXPECT_EQ(s.LogoFile, "logo.png");
    EXPECT_EQ(s.Fonts[0].name, "Courier");
}
