/*
 * Exercises Composer, the envelope model. It has two address sides: 0 is the return address and 1
 * is the mailing address. Each side holds either free text or a locked, tagged list of
 * AddressRecords. The model also holds the barcode, tagline, copies, fonts, logo and print
 * options. The tests reach it only through its public edits and read back AddressText, Barcode,
 * Job, Style and Content. They check the barcode-mismatch rules against the mailing address's ZIP,
 * the count of changed() signals for each edit and each ChangeGroup, and the round trip through
 * MainSettings via Restore and Remember.
 */
#include "app/MainSettings.h"
#include "envelope/Composer.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Record i has the name "Client i", a three-line address ending in ZIP "1234i" plus two spaces,
// barcode "1234i" and tagline "Tag i". The first test shows the trailing spaces are trimmed when
// the address is shown.
AddressRecord Entry(int i) {
    return AddressRecord::FromFields(QString("Client %1").arg(i),
                                     QString("Client %1\r\n%1 Main St\r\nAnytown, ST 1234%1  ").arg(i),
                                     QString("1234%1").arg(i), QString("Tag %1").arg(i), "*");
}

} // namespace

TEST(Composer, OneEntryIsShownSeveralAreTagged) {
    Composer c;
    c.SetTagline("typed");
    // A single pick shows the record's address unlocked. Its barcode and tagline replace the
    // tagline typed before.
    c.PickAddresses(1, {Entry(1)});
    EXPECT_FALSE(c.IsLocked(1));
    EXPECT_EQ(c.AddressText(1), "Client 1\r\n1 Main St\r\nAnytown, ST 12341");
    EXPECT_EQ(c.Barcode(), "12341");
    EXPECT_EQ(c.Tagline(), "Tag 1");
    EXPECT_FALSE(c.BarcodeMismatch());

    // Three picks lock the side. The box shows LockedBoxText(3), the barcode empties, and the job
    // carries all three addresses.
    c.PickAddresses(1, {Entry(1), Entry(2), Entry(3)});
    EXPECT_TRUE(c.IsLocked(1));
    EXPECT_EQ(c.AddressText(1), LockedBoxText(3));
    EXPECT_EQ(c.Barcode(), "");
    EXPECT_EQ(c.Job().MailList.size(), 3u);
    EXPECT_TRUE(c.Content().mailMultiple);

    // An empty pick unlocks the side and clears its text and list.
    c.PickAddresses(1, {});
    EXPECT_FALSE(c.IsLocked(1)) << "picking again leaves the tagged state";
    EXPECT_EQ(c.AddressText(1), "");
    EXPECT_TRUE(c.TaggedList(1).empty());
}

TEST(Composer, SwapMovesTaggedListsWithTheirSide) {
    const struct {
        bool retTagged, mailTagged;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // The cases cover all four ways of having either side, both sides or neither tagged.
    for (const auto& k : cases) {
        Composer c;
        c.SetAddressText(0, "From\r\nSomewhere, ST 11111");
        c.SetAddressText(1, "To\r\nElsewhere, ST 22222");
        if (k.retTagged) c.Lock(0, {Entry(1), Entry(2)});
        if (k.mailTagged) c.Lock(1, {Entry(1), Entry(2), Entry(3)});
        const EnvelopeJob before = c.Job();
        c.Swap();
        EXPECT_EQ(c.IsLocked(0), k.mailTagged);
        EXPECT_EQ(c.IsLocked(1), k.retTagged);
        EXPECT_EQ(c.AddressText(0), before.MailText);
        EXPECT_EQ(c.AddressText(1), before.ReturnText);
        EXPECT_EQ(c.TaggedList(0).size(), before.MailList.size());
        EXPECT_EQ(c.TaggedList(1).size(), before.ReturnList.size());
        EXPECT_FALSE(c.BarcodeMismatch());
        // After the swap the mailing side is the old return side. The barcode becomes that side's
        // ZIP, "11111", or stays empty when that side was tagged.
        EXPECT_EQ(c.Barcode(), k.retTagged ? "" : "11111") << "the barcode follows the new mailing address";
    }
}

TEST(Composer, BarcodeMismatchFollowsTheRules) {
    Composer c;
    c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704");
    EXPECT_TRUE(c.BarcodeMismatch()) << "empty barcode, ZIP in the address";
    c.TypeBarcode("99999");
    // TypeBarcode does not recompute the mismatch. It is compared only when the address is next
    // set.
    EXPECT_FALSE(c.BarcodeMismatch()) << "typing waits for the next comparison";
    // The trailing space makes this a different text, so the comparison runs again and 99999 no
    // longer matches 62704.
    c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704 ");
    EXPECT_TRUE(c.BarcodeMismatch());
    c.FillBarcodeFromAddress();
    EXPECT_EQ(c.Barcode(), "62704");
    EXPECT_FALSE(c.BarcodeMismatch());
    // A ZIP+4 in the address matches the barcode with its delivery point too.
    const struct {
        const char* barcode;
        bool mismatch;
    } cases[] = {{"62704-1234", false}, {"62704-123401", false}, {"62704-12340", true},
                 {"62704-1234ab", true}, {"62704", true},         {"62704-123401 ", true}};
    for (const auto& k : cases) {
        c.TypeBarcode(k.barcode);
        // The address is set after typing so that the comparison runs. Clearing it afterwards
        // makes the next case's address a real change.
        c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704-1234");
        EXPECT_EQ(c.BarcodeMismatch(), k.mismatch) << k.barcode;
        c.SetAddressText(1, "");
    }
}

// What prints, and what the check before printing says of the barcode box.
TEST(Composer, BeforePrintingAnEmptyBarcodeTakesTheAddresssAndAnotherIsNamed) {
    const struct {
        const char* barcode;
        const char* leftOff; // the ZIP the check names, or nothing
        const char* after;   // the box afterwards
    } cases[] = {
        {"", "", "62704-1234"},                 // never reached: filled, nothing asked
        {"   ", "", "62704-1234"},
        {"62704-1234", "", "62704-1234"},
        {"62704-123401", "", "62704-123401"}, // with the delivery point
        {"99999", "62704-1234", "99999"},       // another code: the check names the ZIP
        {"62704", "62704-1234", "62704"},
    };
    for (const auto& k : cases) {
        Composer c;
        c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704-1234");
        c.TypeBarcode(k.barcode);
        // A blank or space-only barcode is filled with the address's ZIP+4 and nothing is named. A
        // barcode that differs from the address is left as it is, and the check returns the
        // address's ZIP+4.
        EXPECT_EQ(c.FillUnreachedBarcode(), k.leftOff) << '"' << k.barcode << '"';
        EXPECT_EQ(c.Barcode(), k.after) << '"' << k.barcode << '"';
    }
}

// Entering the barcode box gives it the address's ZIP code, but a barcode
// that already is the address's (a delivery point from a USPS check) stays.
TEST(Composer, EnteringTheBarcodeBoxKeepsTheAddresssOwnBarcode) {
    Composer c;
    c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704-1234");
    for (const char* kept : {"62704-123401", "62704-1234"}) {
        c.TypeBarcode(kept);
        c.FillBarcodeFromAddress();
        EXPECT_EQ(c.Barcode(), kept);
    }
    // A bare ZIP, an incomplete delivery point, another code or an empty box is each replaced by
    // the address's ZIP+4.
    for (const char* replaced : {"99999", "62704", "62704-12340", ""}) {
        c.TypeBarcode(replaced);
        c.FillBarcodeFromAddress();
        EXPECT_EQ(c.Barcode(), "62704-1234") << replaced;
    }
}

TEST(Composer, TypingIsCutToTheBoxButTaggedTextIsNot) {
    Composer c;
    // The typed text is 150 + 2 + 60 characters and is cut to 200: the 150 a's, the CRLF and 48
    // b's. TypeAddress returns true only when it cut something.
    const QString longText = QString(150, 'a') + "\r\n" + QString(60, 'b');
    EXPECT_TRUE(c.TypeAddress(0, longText));
    EXPECT_EQ(c.AddressText(0), QString(150, 'a') + "\r\n" + QString(48, 'b'));
    EXPECT_FALSE(c.TypeAddress(0, "short"));
}

TEST(Composer, VerifyChecksTheBoxOrEachTaggedEntry) {
    // Entry 2's address gets a delivery point, the others none.
    const AddressVerifier upper = [](const QString& address, const QString&) {
        // Upper-cases the text, adds -0001 to ZIP 12342, and gives delivery point "07" only when
        // the text contains "2 MAIN ST".
        const QString checked = address.toUpper().replace("12342", "12342-0001");
        return VerifiedAddress{checked, checked.contains("2 MAIN ST") ? "07" : ""};
    };
    Composer c;
    c.SetAddressText(1, "Client 2\r\nAnytown, ST 12342");
    // For a free-text box, the verified text replaces the box and its ZIP+4 becomes the barcode.
    c.VerifyAddresses(1, upper);
    EXPECT_EQ(c.AddressText(1), "CLIENT 2\r\nANYTOWN, ST 12342-0001");
    EXPECT_EQ(c.Barcode(), "12342-0001");

    // Each tagged entry is verified on its own. Only entry 2 has "2 MAIN ST", so only its barcode
    // gains "07".
    c.Lock(1, {Entry(1), Entry(2)});
    c.VerifyAddresses(1, upper);
    ASSERT_EQ(c.TaggedList(1).size(), 2u);
    EXPECT_EQ(c.TaggedList(1)[1].FullAddress(), "CLIENT 2\r\n2 MAIN ST\r\nANYTOWN, ST 12342-0001");
    EXPECT_EQ(c.TaggedList(1)[1].PostnetBarcode(), "12342-000107") << "with the delivery point";
    EXPECT_EQ(c.AddressText(1), LockedBoxText(2)) << "the box keeps its count";

    c.Unlock(1);
    // The unlocked box now contains "2 Main St", so its barcode takes the delivery point as well.
    c.SetAddressText(1, "Client\r\n2 Main St\r\nAnytown, ST 12342");
    c.VerifyAddresses(1, upper);
    EXPECT_EQ(c.Barcode(), "12342-000107");
    EXPECT_FALSE(c.BarcodeMismatch()) << "the ZIP+4 with its delivery point matches the address";
}

TEST(Composer, EraseEmptiesEverythingAndResetsCopies) {
    Composer c;
    c.SetCopies(7);
    c.Lock(0, {Entry(1), Entry(2)});
    c.SetAddressText(1, "To\r\nAnytown, ST 12345");
    c.SetTagline("Thanks");
    c.TypeBarcode("12345");
    // Erase also resets the copies from 7 back to 1 and unlocks the tagged side.
    c.Erase();
    const EnvelopeJob job = c.Job();
    EXPECT_EQ(job.ReturnText, "");
    EXPECT_EQ(job.MailText, "");
    EXPECT_EQ(job.Tagline, "");
    EXPECT_EQ(job.BarcodeText, "");
    EXPECT_EQ(job.Copies, 1);
    EXPECT_TRUE(job.ReturnList.empty());
    EXPECT_FALSE(c.IsLocked(0));
}

// The view follows changed(): one signal for each edit that changed the
// envelope, none for one that left it as it was.
TEST(Composer, SaysOnceForEachEditThatChangedIt) {
    // The logo has a file, so setting it differs from the default and counts as a change.
    LogoSettings logo;
    logo.on = true;
    logo.file = "/logos/acme.png";
    // Each edit runs on a fresh composer whose address, barcode "12345" and tagline "Tag" are set
    // before the spy starts. The "same" cases repeat those values and emit nothing. An
    // out-of-range position, a copies step below its bound, non-digit copies and a barcode already
    // taken from the address are also ignored.
    const struct {
        const char* what;
        std::function<void(Composer&)> edit;
        int emitted;
    } cases[] = {
        {"type an address", [](Composer& c) { c.TypeAddress(0, "Acme"); }, 1},
        {"type a cut address", [](Composer& c) { c.TypeAddress(0, QString(250, 'a')); }, 1},
        {"the same address again", [](Composer& c) { c.SetAddressText(1, "To\r\nAnytown, ST 12345"); }, 0},
        {"type the barcode", [](Composer& c) { c.TypeBarcode("54321"); }, 1},
        {"the same barcode again", [](Composer& c) { c.TypeBarcode("12345"); }, 0},
        {"a ZIP the barcode does not follow",
         [](Composer& c) { c.SetAddressText(1, "To\r\nAnytown, ST 54321"); }, 1},
        {"tagline", [](Composer& c) { c.SetTagline("Thanks"); }, 1},
        {"the same tagline", [](Composer& c) { c.SetTagline("Tag"); }, 0},
        {"size", [](Composer& c) { c.SetSize(3, "Monarch on Brother"); }, 1},
        {"barcode position", [](Composer& c) { c.SetBarcodePos(1); }, 1},
        {"barcode position out of range", [](Composer& c) { c.SetBarcodePos(9); }, 0},
        {"logo on", [](Composer& c) { c.SetLogoOn(true); }, 1},
        {"logo setup", [&logo](Composer& c) { c.SetLogo(logo); }, 1},
        {"font", [](Composer& c) { c.SetFont(2, DefaultFont(1)); }, 1},
        {"default fonts again", [](Composer& c) { c.SetFonts(DefaultFonts()); }, 0},
        {"force uppercase", [](Composer& c) { c.SetForceCaps(true); }, 1},
        {"copy method", [](Composer& c) { c.SetForceCopies(true); }, 1},
        {"printer warnings", [](Composer& c) { c.SetSuppressWarnings(true); }, 1},
        {"copies typed", [](Composer& c) { c.TypeCopiesDigit(5); }, 1},
        {"copies step at the bound", [](Composer& c) { c.StepCopies(-1); }, 0},
        {"copies refused", [](Composer& c) { c.EditCopies("x"); }, 0},
        {"pick several",
         [](Composer& c) {
             c.PickAddresses(1, {Entry(1), Entry(2)});
         },
         1},
        {"pick one", [](Composer& c) { c.PickAddresses(1, {Entry(1)}); }, 1},
        {"unlock an unlocked side", [](Composer& c) { c.Unlock(0); }, 0},
        {"swap", [](Composer& c) { c.Swap(); }, 1},
        {"erase", [](Composer& c) { c.Erase(); }, 1},
        {"barcode from the address", [](Composer& c) { c.FillBarcodeFromAddress(); }, 0},
        {"verify",
         [](Composer& c) {
             c.VerifyAddresses(1, [](const QString& a, const QString&) { return VerifiedAddress{a + "-1"}; });
         },
         1},
    };
    for (const auto& k : cases) {
        Composer c;
        c.SetAddressText(1, "To\r\nAnytown, ST 12345");
        c.TypeBarcode("12345");
        c.SetTagline("Tag");
        QSignalSpy spy(&c, &Composer::changed);
        k.edit(c);
        EXPECT_EQ(spy.count(), k.emitted) << k.what;
    }
}

TEST(Composer, AGroupOfEditsSaysOnceAtItsEnd) {
    Composer c;
    QSignalSpy spy(&c, &Composer::changed);
    {
        // Nested groups emit once, when the outermost group ends, and only if some edit inside
        // changed the envelope.
        const Composer::ChangeGroup outer(c);
        c.SetTagline("One");
        {
            const Composer::ChangeGroup inner(c);
            c.SetForceCaps(true);
        }
        EXPECT_EQ(spy.count(), 0) << "an inner group waits for the outer one";
        c.SetCopies(4);
    }
    EXPECT_EQ(spy.count(), 1);
    {
        const Composer::ChangeGroup unchanged(c);
        // "One" is already the tagline, so this group changes nothing.
        c.SetTagline("One");
    }
    EXPECT_EQ(spy.count(), 1) << "a group that changed nothing says nothing";
}

TEST(Composer, StyleAndPrintOptionsComeFromTheComposer) {
    Composer c;
    LogoSettings logo;
    logo.on = true;
    logo.position = 3;
    logo.setLeft = 1.5;
    c.SetLogo(logo);
    c.SetForceCaps(true);
    c.SetBarcodePos(3);
    c.SetFont(3, FontSpec{"Courier", 9});
    // A logo switched on without a file is drawn as off in Style. The job still records it as on.
    EXPECT_FALSE(c.Style().logo.on) << "no file, no logo drawn";
    EXPECT_TRUE(c.Job().LogoOn) << "though it is switched on";
    logo.file = "/logos/acme.png";
    c.SetLogo(logo);
    const EnvelopeStyle style = c.Style();
    EXPECT_TRUE(style.logo.on);
    EXPECT_EQ(style.logo.setLeft, 1.5);
    EXPECT_TRUE(style.forceCaps);
    EXPECT_EQ(style.barcodePos, 3);
    // SetFont's font number 3 lands in fonts[2], so font numbers are one above the array index.
    EXPECT_EQ(style.fonts[2], (FontSpec{"Courier", 9}));
}

TEST(Composer, LogoSettingsAreKeptNormalised) {
    Composer c;
    LogoSettings logo;
    // Size 1 with its default set height of 0 is normalised to size 0. The out-of-range
    // transparency of 150 becomes 0.
    logo.size = 1; // a set height of 0
    logo.transparency = 150;
    c.SetLogo(logo);
    EXPECT_EQ(c.Logo().size, 0);
    EXPECT_EQ(c.Logo().transparency, 0);
}

TEST(Composer, RestoresAndRemembersItsPartOfTheSettings) {
    MainSettings s;
    s.RetAddr = "Acme Tax\r\n1 Main St";
    s.MailAddr = "Jane Doe\r\nSpringfield, IL 62704";
    s.PostNet = "62704";
    s.EnvTagline = "Thanks";
    s.BarCodePos = 1;
    s.BarCodeKind = 1;
    s.ImbBarcodeId = "01";
    s.ImbServiceType = "234";
    s.ImbMailerId = "567094";
    s.ImbSerial = "987654321";
    s.ImbSerialCounter = true;
    s.ImbHumanReadable = true;
    s.ForceCaps = true;
    s.ForceCopies = true;
    s.NoPtrWarnings = true;
    s.EnvSize = "C5 on [Ask Each Time]";
    s.PrintLogo = 1;
    s.LogoFile = "/logos/acme.png";
    s.LogoPosOption = 3;
    s.LogoSetTop = 0.5;
    s.LogoSetLeft = -0.25;
    s.LogoSizeOption = 2;
    s.LogoSetHeight = 0.75;
    s.LogoSetWidth = 1.5;
    s.LogoTaglineOption = 1;
    s.LogoTransparency = 40;
    s.Fonts[1] = FontSpec{"DejaVu Serif", 16, true, false, true, 255};

    Composer c;
    QSignalSpy spy(&c, &Composer::changed);
    c.Restore(s);
    // Restoring every field at once emits a single changed().
    EXPECT_EQ(spy.count(), 1) << "one change for the whole envelope";
    EXPECT_EQ(c.AddressText(1), s.MailAddr);
    EXPECT_FALSE(c.BarcodeMismatch());
    EXPECT_EQ(c.BarcodePos(), 1);
    // BarCodeKind 1 restores as IntelligentMail.
    EXPECT_EQ(c.Kind(), BarcodeKind::IntelligentMail);
    EXPECT_EQ(c.Style().barcodeKind, BarcodeKind::IntelligentMail);
    EXPECT_TRUE(c.Style().imbHumanReadable);
    // The digits are the barcode ID "01", the service type "234", the mailer ID "567094" and the
    // serial "987654321" joined into 20 digits.
    EXPECT_EQ(c.Imb().code.Digits(), "01234567094987654321");
    // With the serial counter on, the tracking code carries zeros in place of the serial until
    // printing.
    EXPECT_EQ(c.Content().tracking.Digits(), "01234567094000000000") << "the counter's numbers come at printing";
    EXPECT_TRUE(c.ForceCopies());
    EXPECT_TRUE(c.SuppressWarnings());
    EXPECT_TRUE(c.LogoOn());
    EXPECT_EQ(c.Logo().setLeft, -0.25);
    EXPECT_EQ(c.SizeLabel(), "") << "the size list decides the size";

    // After Restore the size label is empty. Setting the size with its label lets Remember write
    // EnvSize back to match the settings.
    c.SetSize(2, s.EnvSize);
    MainSettings remembered;
    remembered.StampImage = "/stamps/own.png"; // not the composer's: left alone
    // Remember overwrites only the composer's own fields, so StampImage survives and every other
    // field matches the restored settings.
    c.Remember(remembered);
    MainSettings expected = s;
    expected.StampImage = "/stamps/own.png";
    EXPECT_EQ(remembered, expected);

    s.LogoSizeOption = 1;
    s.LogoSetHeight = 0;
    s.BarCodePos = 7;
    Composer corrected;
    corrected.Restore(s);
    corrected.Remember(remembered);
    EXPECT_EQ(remembered.LogoSizeOption, 0) << "a set height of 0 is remembered as autosize";
    // The out-of-range barcode position 7 is remembered as 2.
    EXPECT_EQ(remembered.BarCodePos, 2);
}
