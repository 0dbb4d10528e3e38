/*
 * Checks how favourites, ten slots of saved envelope settings, are written to and read from a
 * settings store, sorted and described for menus. It also checks how they are captured from and
 * recalled into a Composer. Slot i is stored in section "Fav" plus i+1, with one key per item, and
 * a skip flag per FavouriteItem decides what a recall restores. RecallFavourite updates the
 * Composer with one changed signal and returns the size label for the size list to select. Compose
 * fills a Composer with a non-default value for each item, so captures and recalls can be compared
 * item by item.
 */
#include "envelope/Composer.h"
#include "envelope/Favourites.h"
#include "platform/SettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A favourite with only a name; the load tests treat a section without a name as unused.
Favourite Named(const QString& name) {
    Favourite f;
    f.name = name;
    return f;
}

// An envelope with something in every item a favourite keeps.
void Compose(Composer& c) {
    // Side 0 is the return address and side 1 the mailing address; fonts 1 to 3 are the return,
    // mailing and tagline fonts.
    c.SetAddressText(0, "Acme Tax\r\n1 Main St");
    c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704");
    c.TypeBarcode("62704-1234");
    c.SetBarcodePos(1);
    c.SetKind(BarcodeKind::IntelligentMail);
    c.SetTagline("Thanks");
    c.SetSize(2, "C5 on [Ask Each Time]");
    c.SetCopies(3);
    LogoSettings logo;
    logo.on = true;
    logo.file = "/logos/acme.png";
    logo.position = 3;
    logo.setTop = 0.5;
    logo.setLeft = 1.25;
    logo.size = 2;
    logo.setHeight = 0.75;
    logo.setWidth = 1.5;
    logo.tagline = 1;
    logo.transparency = 40;
    c.SetLogo(logo);
    // FontSpec fields run name, size, bold, italic, underline, colour, as the written font keys
    // confirm.
    c.SetFont(1, FontSpec{"Courier", 10, true});
    c.SetFont(2, FontSpec{"DejaVu Serif", 16, false, true});
    c.SetFont(3, FontSpec{"Arial", 8, false, false, true, 255});
}

} // namespace

// Slot 2 is written to section Fav3, and line breaks in addresses are stored as form feeds. Font
// keys count from 1, so fonts[1] becomes FontName2. Untouched fonts keep their defaults: size 12
// for font 1, and italic for font 3.
TEST(Favourites, WrittenUnderTheirOwnKeysAndReadBack) {
    Favourites all;
    Favourite& f = all[2];
    f.name = "Office";
    f.retAddr = "Acme Tax\r\n1 Main St";
    f.mailAddr = "Jane Doe\r\nSpringfield, IL 62704";
    f.postNet = "62704";
    f.barCodePos = "1";
    f.barCodeKind = BarcodeKind::None;
    f.envTagline = "Thanks";
    f.envSize = "COM-10 on HP";
    f.copies = "3";
    f.logo.on = true;
    f.logo.file = "/logos/acme.png";
    f.logo.position = 3;
    f.logo.setTop = 0.5;
    f.logo.setLeft = 1.25;
    f.logo.size = 2;
    f.logo.setHeight = 0.75;
    f.logo.setWidth = 1.5;
    f.logo.tagline = 1;
    f.logo.transparency = 40;
    f.fonts[1] = FontSpec{"DejaVu Serif", 16, true, false, true, 255};
    f.skip[size_t(FavouriteItem::Logo)] = true;
    f.skip[size_t(FavouriteItem::Copies)] = true;

    platform::MemorySettingsStore store;
    // A section left over in an unused slot is removed when the favourites are saved.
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
        {"BarCodeKind", "2"},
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
    // Font and skip flags are written as "True"/"False" while PrintLogo is "1"; kind None is
    // written as "2".
    for (const auto& w : written) EXPECT_EQ(store.ReadSetting("Fav3", w.key), w.text) << w.key;
    EXPECT_EQ(LoadFavourites(store), all);
}

// The name is trimmed, and values that do not parse or fall outside their range keep the defaults.
// Position -3, tagline 42, transparency 500 and top 1e300 all become 0. Font sizes fall back to 12
// and 14, colour -5 to 0, and "maybe" to not bold. Kind 5 falls back to Postnet. An empty NoSize
// still restores the size.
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
        {"BarCodeKind", "5"},
    };
    for (const auto& [key, value] : values) store.WriteSetting("Fav1", key, value);
    // A section without FavName is skipped entirely, so even its return address is not read.
    store.WriteSetting("Fav2", "RetAddr", "no name, not read");
    const Favourites all = LoadFavourites(store);
    const Favourite& f = all[0];
    EXPECT_EQ(f.name, "Odd");
    EXPECT_FALSE(f.logo.on);
    EXPECT_EQ(f.logo.position, 0);
    EXPECT_EQ(f.logo.tagline, 0);
    EXPECT_EQ(f.logo.transparency, 0);
    EXPECT_EQ(f.logo.setTop, 0);
    EXPECT_EQ(f.fonts[0].size, 12);
    EXPECT_EQ(f.fonts[1].size, 14);
    EXPECT_EQ(f.fonts[0].color, 0u);
    EXPECT_FALSE(f.fonts[0].bold);
    EXPECT_TRUE(f.Restores(FavouriteItem::Size));
    EXPECT_EQ(f.barCodeKind, BarcodeKind::Postnet);
    EXPECT_FALSE(all[1].IsUsed());
    EXPECT_EQ(all[1].retAddr, "");
}

// Names are sorted without regard to case, and unused slots keep their empty names at the end.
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

// A caption is the trimmed name, a tab, and Ctrl+& with the slot number, where slot 10 shows as 0
// and an unused slot as "-". Font descriptions list name, size and style words, then either a
// colour name or "Custom" for other colour values.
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
    // Row tips show FROM and TO lines with "[blank]" for an empty address. An address the
    // favourite skips is left out, and an unused favourite has no tip.
    Favourite row = Named("Office");
    row.retAddr = "Acme";
    EXPECT_EQ(FavouriteRowTip(row), "FROM: Acme\r\nTO: [blank]");
    row.skip[size_t(FavouriteItem::ReturnAddress)] = true;
    EXPECT_EQ(FavouriteRowTip(row), "TO: [blank]") << "an address it does not restore is left out";
    EXPECT_EQ(FavouriteRowTip(Favourite{}), "");
    // The sides with multiple addresses are named, joined by "and" when both apply.
    EXPECT_EQ(CannotAddText(true, false),
              "Multiple addresses have been selected for the Return Address" + tail);
    EXPECT_EQ(CannotAddText(false, true),
              "Multiple addresses have been selected for the Mailing Address" + tail);
    EXPECT_EQ(CannotAddText(true, true),
              "Multiple addresses have been selected for the Return Address and Mailing Address" + tail);
}

// A capture leaves the name empty and keeps copies and position as text. Recalling it into a
// Composer locked on the mailing side unlocks that side and restores every item with one changed
// signal. The barcode comes back as typed, without a mismatch mark.
TEST(Favourites, CapturedAndRecalledWhole) {
    Composer from;
    Compose(from);
    const Favourite f = CaptureFavourite(from);
    EXPECT_EQ(f.name, "") << "named on the add screen";
    EXPECT_EQ(f.barCodePos, "1");
    EXPECT_EQ(f.copies, "3");
    EXPECT_EQ(f.envSize, "C5 on [Ask Each Time]");
    EXPECT_EQ(f.logo, from.Logo());

    Composer to;
    to.Lock(1, {AddressRecord::FromFields("A", "A", "", "", "*"),
                AddressRecord::FromFields("B", "B", "", "", "*")});
    QSignalSpy spy(&to, &Composer::changed);
    EXPECT_EQ(RecallFavourite(f, to), std::optional<QString>("C5 on [Ask Each Time]"));
    EXPECT_EQ(spy.count(), 1) << "one change for the whole favourite";
    EXPECT_FALSE(to.IsLocked(1));
    for (int side = 0; side < 2; ++side) EXPECT_EQ(to.AddressText(side), from.AddressText(side));
    EXPECT_EQ(to.Barcode(), "62704-1234");
    EXPECT_FALSE(to.BarcodeMismatch()) << "the barcode as it was typed";
    EXPECT_EQ(to.BarcodePos(), 1);
    EXPECT_EQ(to.Kind(), BarcodeKind::IntelligentMail);
    EXPECT_EQ(to.Tagline(), "Thanks");
    EXPECT_EQ(to.Copies().Value(), 3);
    EXPECT_EQ(to.Logo(), from.Logo());
    EXPECT_EQ(to.Fonts(), from.Fonts());
    // The size is returned by RecallFavourite and not set on the Composer.
    EXPECT_EQ(to.SizeLabel(), "") << "the size list selects the size";

    // Through the settings store and back, the same favourite.
    Favourites all;
    all[0] = f;
    all[0].name = "Office";
    platform::MemorySettingsStore store;
    SaveFavourites(store, all);
    EXPECT_EQ(LoadFavourites(store)[0], all[0]);
}

// A logo that is off is captured as default LogoSettings, and a recall switches it off and resets
// the settings.
TEST(Favourites, ALogoThatIsOffIsCapturedOffAndSwitchedOffWhenRecalled) {
    Composer from;
    Compose(from);
    from.SetLogoOn(false);
    const Favourite f = CaptureFavourite(from);
    EXPECT_EQ(f.logo, LogoSettings{}) << "no logo setup is kept";
    Composer to;
    Compose(to);
    RecallFavourite(f, to);
    EXPECT_FALSE(to.LogoOn());
    EXPECT_EQ(to.Logo(), LogoSettings{});
}

// Each case clears only one skip flag, recalls into a freshly composed envelope, and runs every
// check. Only that item's own check may pass, so each check looks for a value that differs from
// what Compose set. Restoring the mailing address also sets the barcode, and the position item
// also sets the barcode kind.
TEST(Favourites, RecallRestoresOnlyItsItems) {
    Composer source;
    Compose(source);
    Favourite f = CaptureFavourite(source);
    f.retAddr = "Other\r\nPlace";
    f.mailAddr = "Someone\r\nElsewhere, ST 11111";
    f.postNet = "11111";
    f.barCodePos = "3";
    f.barCodeKind = BarcodeKind::None;
    f.envTagline = "Other tag";
    f.copies = "9";
    f.logo.on = false;
    f.fonts = DefaultFonts();
    f.envSize = "Monarch on Brother";
    // What changes in an envelope that Compose filled, when only that item is restored.
    const struct {
        FavouriteItem item;
        std::function<bool(const Composer&, const std::optional<QString>& size)> restored;
    } cases[] = {
        {FavouriteItem::ReturnAddress,
         [](const Composer& c, const auto&) { return c.AddressText(0) == "Other\r\nPlace"; }},
        {FavouriteItem::ReturnFont,
         [](const Composer& c, const auto&) { return c.Fonts()[0] == DefaultFont(1); }},
        {FavouriteItem::Logo, [](const Composer& c, const auto&) { return !c.LogoOn(); }},
        {FavouriteItem::MailingAddress,
         [](const Composer& c, const auto&) {
             return c.AddressText(1) == "Someone\r\nElsewhere, ST 11111" && c.Barcode() == "11111";
         }},
        {FavouriteItem::MailingFont,
         [](const Composer& c, const auto&) { return c.Fonts()[1] == DefaultFont(2); }},
        {FavouriteItem::BarcodePosition,
         [](const Composer& c, const auto&) { return c.BarcodePos() == 3 && c.Kind() == BarcodeKind::None; }},
        {FavouriteItem::Tagline, [](const Composer& c, const auto&) { return c.Tagline() == "Other tag"; }},
        {FavouriteItem::TaglineFont,
         [](const Composer& c, const auto&) { return c.Fonts()[2] == DefaultFont(3); }},
        {FavouriteItem::Size, [](const Composer&, const auto& size) { return size == "Monarch on Brother"; }},
        {FavouriteItem::Copies, [](const Composer& c, const auto&) { return c.Copies().Value() == 9; }},
    };
    for (const auto& k : cases) {
        Favourite only = f;
        only.skip.fill(true);
        only.skip[size_t(k.item)] = false;
        Composer c;
        Compose(c);
        const auto size = RecallFavourite(only, c);
        for (const auto& other : cases) {
            EXPECT_EQ(other.restored(c, size), other.item == k.item)
                << "restoring item " << int(k.item) << ", item " << int(other.item);
        }
    }
}

// A favourite saved before the barcode kind existed prints POSTNET again.
TEST(Favourites, ASectionWithoutTheKindKeepsPostnet) {
    // A section without BarCodeKind loads as Postnet, and recalling it switches a Composer from
    // IntelligentMail back to Postnet.
    platform::MemorySettingsStore store;
    store.WriteSetting("Fav1", "FavName", "Old");
    store.WriteSetting("Fav1", "BarCodePos", "1");
    const Favourite old = LoadFavourites(store)[0];
    EXPECT_EQ(old.barCodeKind, BarcodeKind::Postnet);
    Composer c;
    c.SetKind(BarcodeKind::IntelligentMail);
    RecallFavourite(old, c);
    EXPECT_EQ(c.Kind(), BarcodeKind::Postnet);
    EXPECT_EQ(c.BarcodePos(), 1);
}

// Positions "9", "0" and "" and copies "150", "0" and "abc" leave the Composer's 1 and 4
// unchanged.
TEST(Favourites, RecallLeavesValuesOutOfRangeAlone) {
    Favourite f;
    f.name = "Odd";
    f.skip.fill(true);
    f.skip[size_t(FavouriteItem::BarcodePosition)] = false;
    f.skip[size_t(FavouriteItem::Copies)] = false;
    for (const auto& [position, copies] :
         {std::pair{"9", "150"}, std::pair{"0", "0"}, std::pair{"", "abc"}}) {
        f.barCodePos = position;
        f.copies = copies;
        Composer c;
        c.SetBarcodePos(1);
        c.SetCopies(4);
        RecallFavourite(f, c);
        EXPECT_EQ(c.BarcodePos(), 1) << position;
        EXPECT_EQ(c.Copies().Value(), 4) << copies;
    }
    // Copies take the leading whole number, so "12.9 copies" gives 12.
    f.copies = "12.9 copies";
    Composer c;
    RecallFavourite(f, c);
    EXPECT_EQ(c.Copies().Value(), 12) << "the number it starts with, whole";
}
