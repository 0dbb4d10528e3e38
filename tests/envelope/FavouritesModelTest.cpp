#include "envelope/Favourites.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

Favourite Named(const QString& name) {
    Favourite f;
    f.name = name;
    return f;
}

} // namespace

TEST(Favourites, WrittenUnderTheirOwnKeysAndReadBack) {
    Favourites all;
    Favourite& f = all[2];
    f.name = "Office";
    f.retAddr = "Acme Tax\r\n1 Main St";
    f.mailAddr = "Jane Doe\r\nSpringfield, IL 62704";
    f.postNet = "62704";
    f.barCodePos = "1";
    f.envTagline = "Thanks";
    f.envSize = "COM-10 on HP";
    f.copies = "3";
    f.printLogo = 1;
    f.logoFile = "/logos/acme.png";
    f.logoPosOption = 3;
    f.logoSetTop = 0.5;
    f.logoSetLeft = 1.25;
    f.logoSizeOption = 2;
    f.logoSetHeight = 0.75;
    f.logoSetWidth = 1.5;
    f.logoTaglineOption = 1;
    f.logoTransparency = 40;
    f.fonts[1] = FontSpec{"DejaVu Serif", 16, true, false, true, 255};
    f.skip[size_t(FavouriteItem::Logo)] = true;
    f.skip[size_t(FavouriteItem::Copies)] = true;

    platform::MemorySettingsStore store;
    store.WriteSetting("Fav5", "FavName", "stale"); // an unused position's old section goes
    SaveFavourites(store, all);
    EXPECT_FALSE(store.HasSetting("Fav5", "FavName"));
    const struct {
        const char* key;
        const char* text;
    } written[] = {
        {"FavName", "Office"},
        {"RetAddr", "Acme Tax\f1 Main St"},
        {"EnvTagLine", "Thanks"},
        {"BarCodePos", "1"},
        {"EnvSize", "COM-10 on HP"},
        {"Copies", "3"},
        {"PrintLogo", "1"},
        {"LogoSetLeft", "1.25"},
        {"LogoTagLineOption", "1"},
        {"LogoTransparency", "40"},
        {"FontName2", "DejaVu Serif"},
        {"FontSize2", "16"},
        {"FontBold2", "True"},
        {"FontItal2", "False"},
        {"FontUndr2", "True"},
        {"FontColr2", "255"},
        {"FontSize1", "12"},
        {"FontItal3", "True"},
        {"NoLogo", "True"},
        {"NoCopies", "True"},
        {"NoRetAddr", "False"},
    };
    for (const auto& w : written) EXPECT_EQ(store.ReadSetting("Fav3", w.key), w.text) << w.key;
    EXPECT_EQ(LoadFavourites(store), all);
}

TEST(Favourites, GarbageInAHandEditedSectionKeepsTheDefaults) {
    platform::MemorySettingsStore store;
    const std::pair<const char*, const char*> values[] = {
        {"FavName", "  Odd  "},
        {"PrintLogo", "7"},
        {"LogoPosOption", "-3"},
        {"LogoTagLineOption", "42"},
        {"LogoTransparency", "500"},
        {"LogoSetTop", "1e300"},
        {"FontSize1", "100000"},
        {"FontSize2", "abc"},
        {"FontColr1", "-5"},
        {"FontBold1", "maybe"},
        {"NoSize", ""},
    };
    for (const auto& [key, value] : values) store.WriteSetting("Fav1", key, value);
    store.WriteSetting("Fav2", "RetAddr", "no name, not read");
    const Favourites all = LoadFavourites(store);
    const Favourite& f = all[0];
    EXPECT_EQ(f.name, "Odd");
    EXPECT_EQ(f.printLogo, 0);
    EXPECT_EQ(f.logoPosOption, 0);
    EXPECT_EQ(f.logoTaglineOption, 0);
    EXPECT_EQ(f.logoTransparency, 0);
    EXPECT_EQ(f.logoSetTop, 0);
    EXPECT_EQ(f.fonts[0].size, 12);
    EXPECT_EQ(f.fonts[1].size, 14);
    EXPECT_EQ(f.fonts[0].color, 0u);
    EXPECT_FALSE(f.fonts[0].bold);
    EXPECT_TRUE(f.Restores(FavouriteItem::Size));
    EXPECT_FALSE(all[1].IsUsed());
    EXPECT_EQ(all[1].retAddr, "");
}

TEST(Favourites, SortByNameWithUnusedLast) {
    Favourites all;
    all[0] = Named("beta");
    all[1] = Named("Alpha");
    all[3] = Named("gamma");
    all[9] = Named("Delta");
    SortFavourites(all);
    QStringList names;
    for (const Favourite& f : all) names << f.name;
    EXPECT_EQ(names, (QStringList{"Alpha", "beta", "Delta", "gamma", "", "", "", "", "", ""}));
}

TEST(Favourites, TextsOfTheMenuAndTheScreens) {
    EXPECT_EQ(FavouriteMenuCaption(3, Named(" Office ")), "Office\tCtrl+&3");
    EXPECT_EQ(FavouriteMenuCaption(10, Favourite{}), "-\tCtrl+&0");
    EXPECT_EQ(FontDescription(FontSpec{"Arial", 12, true, false, false, 0}), "Arial 12pt Bold Black");
    EXPECT_EQ(FontDescription(FontSpec{"Arial", 14, false, true, true, 665717}),
              "Arial 14pt Ital Undln Brown");
    EXPECT_EQ(FontDescription(FontSpec{"Arial", 9, false, false, false, 0x123456}), "Arial 9pt Custom");
    const QString tail =
        ".\r\n\r\nAn envelope can be saved as a Favorite only when it has a single (or blank) "
        "return address and a single (or blank) mailing address.";
    Favourite row = Named("Office");
    row.retAddr = "Acme";
    EXPECT_EQ(FavouriteRowTip(row), "FROM: Acme\r\nTO: [blank]");
    row.skip[size_t(FavouriteItem::ReturnAddress)] = true;
    EXPECT_EQ(FavouriteRowTip(row), "TO: [blank]") << "an address it does not restore is left out";
    EXPECT_EQ(FavouriteRowTip(Favourite{}), "");
    EXPECT_EQ(CannotAddText(true, false),
              "Multiple addresses have been selected for the Return Address" + tail);
    EXPECT_EQ(CannotAddText(false, true),
              "Multiple addresses have been selected for the Mailing Address" + tail);
    EXPECT_EQ(CannotAddText(true, true),
              "Multiple addresses have been selected for the Return Address and Mailing Address" + tail);
}
