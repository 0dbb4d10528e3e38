/*
 * Table-driven tests for the FontChoices helpers. They cover clamping typed text for the font-size
 * and colour-amount boxes, the twelve named colours, packing and unpacking red, green and blue,
 * per-font-set texts, and reducing installed font families to one listed name each.
 */
#include "envelope/FontChoices.h"

#include <gtest/gtest.h>

TEST(FontChoices, SizeAndAmountBoxes) {
    const struct {
        const char* typed;
        const char* size;
        const char* amount;
    } cases[] = {
        {"0", "1", "0"},       {"-5", "1", "0"},      {"text", "1", "0"},
        {"", "1", "0"},        {"500", "120", "255"}, {"12.7", "12", "12"},
        {"120", "120", "120"}, {"300", "120", "255"}, {"7x", "7", "7"},
    };
    // Size text clamps to 1..120 and amount text to 0..255. Leading digits are kept, so "12.7" and
    // "7x" give 12 and 7, and empty, negative or non-numeric text gives the minimum.
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseFontSizeText(c.typed), c.size) << c.typed;
        EXPECT_EQ(NormaliseColorAmountText(c.typed), c.amount) << c.typed;
    }
}

TEST(FontChoices, NamedColoursAreTheirRedGreenBlue) {
    // Name, red, green, blue, as the colour list shows them.
    const struct {
        const char* name;
        int r, g, b;
        // The stored value packs red in the low byte and blue in the third. Orange (255, 121, 25)
        // is 255 + 121×256 + 25×65536 = 1669631.
        quint32 stored;
    } expected[] = {
        {"Black", 0, 0, 0, 0},
        {"Blue", 0, 0, 255, 16711680},
        {"Brown", 117, 40, 10, 665717},
        {"Cyan", 0, 255, 255, 16776960},
        {"Green", 0, 255, 0, 65280},
        {"Grey", 89, 89, 89, 5855577},
        {"Magenta", 255, 0, 255, 16711935},
        {"Orange", 255, 121, 25, 1669631},
        {"Pink", 230, 75, 165, 10832870},
        {"Red", 255, 0, 0, 255},
        {"Violet", 60, 10, 117, 7670332},
        {"Yellow", 255, 255, 0, 65535},
    };
    ASSERT_EQ(NamedColors().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        EXPECT_STREQ(NamedColors()[i].name, e.name);
        EXPECT_EQ(NamedColors()[i].value, e.stored) << e.name;
        EXPECT_EQ(ColorFromRgb(e.r, e.g, e.b), e.stored) << e.name;
        EXPECT_EQ(RedOf(e.stored), e.r) << e.name;
        EXPECT_EQ(GreenOf(e.stored), e.g) << e.name;
        EXPECT_EQ(BlueOf(e.stored), e.b) << e.name;
        // The index follows the list order above, and a value matching no named colour gives -1.
        EXPECT_EQ(NamedColorIndex(e.stored), int(i)) << e.name;
    }
    EXPECT_EQ(NamedColorIndex(0x123456), -1);
}

TEST(FontChoices, TextsByFontSet) {
    EXPECT_EQ(DefaultFontTip(1), "Default Font = Arial 12pt normal");
    EXPECT_EQ(DefaultFontTip(2), "Default Font = Arial 14pt normal");
    EXPECT_EQ(DefaultFontTip(3), "Default Font = Arial 12pt italic");
    EXPECT_EQ(SampleText(1), "Sample Return Address");
    EXPECT_EQ(SampleText(2), "Sample Mailing Address");
    EXPECT_EQ(SampleText(3), "Sample Envelope Tagline");
    // Each suffix starts with two spaces because it is appended directly after the size in the
    // font label.
    EXPECT_EQ(FontTypeSuffix(FontType::Raster), "  (Raster)");
    EXPECT_EQ(FontTypeSuffix(FontType::Device), "  (Device)");
    EXPECT_EQ(FontTypeSuffix(FontType::TrueType), "  (TrueType)");
    EXPECT_EQ(FontTypeSuffix(FontType::Vector), "  (Vector)");
}

// A bracketed foundry at the end of a name is dropped whatever its case or padding, and the
// duplicates that result are merged. Names starting with @ are left out, while a bracket inside a
// name is kept.
TEST(FontChoices, EachFamilyIsListedOnceWithoutItsFoundry) {
    const struct {
        QStringList families, listed;
    } cases[] = {
        {{"C059 [UKWN]", "C059 [urw]", "DejaVu Sans"}, {"C059", "DejaVu Sans"}},
        {{"D050000L [URW ]", "D050000L [urw]"}, {"D050000L"}},
        {{"Nimbus Sans", "Nimbus Sans [urw]"}, {"Nimbus Sans"}},
        {{"@Vertical", "Sans [x] Bold"}, {"Sans [x] Bold"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ListedFontFamilies(c.families), c.listed) << c.families.join('|').toStdString();
}
