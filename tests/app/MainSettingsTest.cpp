#include "app/MainSettings.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

using platform::MemorySettingsStore;

namespace {
const SettingsContext kContext{"/opt/tolvane", 2024};
}

// What each key reads as when it is missing from the store.
TEST(MainSettings, DefaultsOfAnEmptyStore) {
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
    EXPECT_EQ(s.Fonts[0], DefaultFont(1));
    EXPECT_EQ(s.Fonts[1].size, 14);
    EXPECT_TRUE(s.Fonts[2].italic);
    EXPECT_EQ(s.Fonts[2].name, "Arial");
}

// Stored texts and what they read as.
TEST(MainSettings, StoredValuesAndTheirNormalisation) {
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
        {"Update", "AutoUpdate", "2", [](auto& s) { return s.AutoUpdateSetting == 2; }},
        {"Default", "Height", "4000", [](auto& s) { return s.Height == 5775; }},
        {"Default", "Width", "9000", [](auto& s) { return s.Width == 9000; }},
        {"Default", "Width", "1e999", [](auto& s) { return s.Width == 7065; }},
        {"Default", "ForceCaps", "true", [](auto& s) { return s.ForceCaps; }},
        {"Default", "ForceCaps", "garbage", [](auto& s) { return !s.ForceCaps; }},
        {"Default", "BarCodePos", "1", [](auto& s) { return s.BarCodePos == 1; }},
        {"Default", "BarCodePos", "9", [](auto& s) { return s.BarCodePos == 2; }},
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
        {"Default", "PrintLogo", "2", [](auto& s) { return s.PrintLogo == 0; }},
        {"Default", "LogoPosOption", "-3", [](auto& s) { return s.LogoPosOption == 0; }},
        {"Default", "LogoPosOption", "3", [](auto& s) { return s.LogoPosOption == 3; }},
        {"Default", "LogoSizeOption", "3", [](auto& s) { return s.LogoSizeOption == 0; }},
        {"Default", "LogoTaglineOption", "42", [](auto& s) { return s.LogoTaglineOption == 0; }},
        {"Default", "LogoTransparency", "100", [](auto& s) { return s.LogoTransparency == 0; }},
        {"Default", "LogoTransparency", "99", [](auto& s) { return s.LogoTransparency == 99; }},
        {"Default", "LogoSetHeight", "1e30", [](auto& s) { return s.LogoSetHeight == 0; }},
        {"Default", "LogoSetLeft", "-1e30", [](auto& s) { return s.LogoSetLeft == 0; }},
        {"Default", "LogoSetLeft", "-0.5", [](auto& s) { return s.LogoSetLeft == -0.5; }},
        {"Default", "DrakeCase", "3", [](auto& s) { return s.DrakeCase == 0; }},
        {"Default", "DrakePFAge", "11", [](auto& s) { return s.DrakePFAge == 0; }},
        {"Default", "DrakeMailList", "-1", [](auto& s) { return s.DrakeMailList == 0; }},
        {"Default", "ListFontSize", "100000", [](auto& s) { return s.ListFontSize == 17; }},
        {"Font2", "Size", "100000", [](auto& s) { return s.Fonts[1].size == 120; }},
        {"Font2", "Size", "-5", [](auto& s) { return s.Fonts[1].size == 1; }},
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        store.WriteSetting(c.section, c.key, c.stored);
        EXPECT_TRUE(c.check(settings::LoadMainSettings(store, kContext)))
            << c.section << "/" << c.key << " = " << c.stored;
    }
    MemorySettingsStore store;
    store.WriteSetting("Default", "DrakeShowPF", "False");
    store.WriteSetting("Default", "DrakeRetList", "9");
    EXPECT_EQ(settings::LoadMainSettings(store, kContext).DrakeRetList, 1)
        << "a list source out of range takes the default the older key chose";
}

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
    EXPECT_EQ(reloaded.DrakeRetList, 1);
    EXPECT_TRUE(reloaded.DrakeShowPF);
    reloaded.DrakeShowPF = s.DrakeShowPF;
    EXPECT_EQ(reloaded, s);
}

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
