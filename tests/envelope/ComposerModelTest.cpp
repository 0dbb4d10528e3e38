#include "envelope/Composer.h"

#include <gtest/gtest.h>

namespace {

AddressRecord Entry(int i) {
    return AddressRecord::FromFields(QString("Client %1").arg(i),
                                     QString("Client %1\r\n%1 Main St\r\nAnytown, ST 1234%1  ").arg(i),
                                     QString("1234%1").arg(i), QString("Tag %1").arg(i), "*");
}

} // namespace

TEST(Composer, OneEntryIsShownSeveralAreTagged) {
    Composer c;
    c.SetTagline("typed");
    c.PickAddresses(1, {Entry(1)});
    EXPECT_FALSE(c.IsLocked(1));
    EXPECT_EQ(c.AddressText(1), "Client 1\r\n1 Main St\r\nAnytown, ST 12341");
    EXPECT_EQ(c.Barcode(), "12341");
    EXPECT_EQ(c.Tagline(), "Tag 1");
    EXPECT_FALSE(c.BarcodeMismatch());

    c.PickAddresses(1, {Entry(1), Entry(2), Entry(3)});
    EXPECT_TRUE(c.IsLocked(1));
    EXPECT_EQ(c.AddressText(1), LockedBoxText(3));
    EXPECT_EQ(c.Barcode(), "");
    EXPECT_EQ(c.Job().MailList.size(), 3u);
    EXPECT_TRUE(c.Content().mailMultiple);

    c.PickAddresses(1, {});
    EXPECT_FALSE(c.IsLocked(1)) << "picking again leaves the tagged state";
    EXPECT_EQ(c.AddressText(1), "");
    EXPECT_TRUE(c.TaggedList(1).empty());
}

TEST(Composer, SwapMovesTaggedListsWithTheirSide) {
    const struct {
        bool retTagged, mailTagged;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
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
        EXPECT_EQ(c.BarcodeMismatch(), !k.retTagged) << "an untagged mailing side compares its ZIP";
    }
}

TEST(Composer, BarcodeMismatchFollowsTheRules) {
    Composer c;
    c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704");
    EXPECT_TRUE(c.BarcodeMismatch()) << "empty barcode, ZIP in the address";
    c.TypeBarcode("99999");
    EXPECT_FALSE(c.BarcodeMismatch()) << "typing waits for the next comparison";
    c.SetAddressText(1, "Jane Doe\r\nSpringfield, IL 62704 ");
    EXPECT_TRUE(c.BarcodeMismatch());
    c.FillBarcodeFromAddress();
    EXPECT_EQ(c.Barcode(), "62704");
    EXPECT_FALSE(c.BarcodeMismatch());
}

TEST(Composer, TypingIsCutToTheBoxButTaggedTextIsNot) {
    Composer c;
    const QString longText = QString(150, 'a') + "\r\n" + QString(60, 'b');
    EXPECT_TRUE(c.TypeAddress(0, longText));
    EXPECT_EQ(c.AddressText(0), QString(150, 'a') + "\r\n" + QString(48, 'b'));
    EXPECT_FALSE(c.TypeAddress(0, "short"));
}

TEST(Composer, VerifyChecksTheBoxOrEachTaggedEntry) {
    const AddressVerifier upper = [](const QString& address, const QString&) {
        return address.toUpper().replace("12342", "12342-0001");
    };
    Composer c;
    c.SetAddressText(1, "Client 2\r\nAnytown, ST 12342");
    c.VerifyAddresses(1, upper);
    EXPECT_EQ(c.AddressText(1), "CLIENT 2\r\nANYTOWN, ST 12342-0001");
    EXPECT_EQ(c.Barcode(), "12342-0001");

    c.Lock(1, {Entry(1), Entry(2)});
    c.VerifyAddresses(1, upper);
    ASSERT_EQ(c.TaggedList(1).size(), 2u);
    EXPECT_EQ(c.TaggedList(1)[1].FullAddress(), "CLIENT 2\r\n2 MAIN ST\r\nANYTOWN, ST 12342-0001");
    EXPECT_EQ(c.TaggedList(1)[1].PostnetBarcode(), "12342-0001");
    EXPECT_EQ(c.AddressText(1), LockedBoxText(2)) << "the box keeps its count";
}

TEST(Composer, EraseEmptiesEverythingAndResetsCopies) {
    Composer c;
    c.Copies().Set(7);
    c.Lock(0, {Entry(1), Entry(2)});
    c.SetAddressText(1, "To\r\nAnytown, ST 12345");
    c.SetTagline("Thanks");
    c.TypeBarcode("12345");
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
