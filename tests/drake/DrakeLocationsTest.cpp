/*
 * Checks, against fixed expected paths, how DrakeLocations turns a print-file pattern, a program
 * pattern and a tax year into Drake's folders and files, and which calculated-returns source each
 * year uses. It also checks the year list, the choice of a stored year and the mapping of
 * list-source numbers.
 */
#include "drake/DrakeLocations.h"
#include "drake/DrakeClient.h"

#include <gtest/gtest.h>

using namespace drake;

// The "#" becomes the year's last two digits, so 2024 gives DRAKE24; data folders take the PF
// pattern's drive and program folders take the FT pattern's drive.
TEST(DrakeLocations, PathRules) {
    const DrakeLocations c24("C:\\DRAKE#\\PF", "C:\\DRAKE#\\FT", 2024);
    EXPECT_EQ(c24.DrakeProgramYearFolder(), "C:\\DRAKE24");
    EXPECT_EQ(c24.DrakeDataYearFolder(), "C:\\DRAKE24");
    EXPECT_EQ(c24.PrintFileFolder(), "C:\\DRAKE24\\PF");
    EXPECT_EQ(c24.EfileDataFolder(), "C:\\DRAKE24\\DT");
    EXPECT_EQ(c24.LibraryPath(), "C:\\DRAKE24\\FT\\DRKENCLIB.DLL");
    EXPECT_EQ(c24.FederalAddressesPath(), "C:\\DRAKE24\\HELP\\FDADDR.UDT");
    EXPECT_EQ(c24.StateAddressesPath(), "C:\\DRAKE24\\HELP\\STADDR.UDT");
    EXPECT_EQ(c24.ExportListPath(), "C:\\DRAKE24\\Export\\CLIENT.TXT");

    // Program and data on different drives.
    const DrakeLocations split("S:\\DRAKE#\\PF", "P:\\DRAKE#\\FT", 2009);
    // 2009 is padded to 09; the library follows drive P and the print files follow drive S.
    EXPECT_EQ(split.DrakeProgramYearFolder(), "P:\\DRAKE09");
    EXPECT_EQ(split.DrakeDataYearFolder(), "S:\\DRAKE09");
    EXPECT_EQ(split.PrintFileFolder(), "S:\\DRAKE09\\PF");
    EXPECT_EQ(split.LibraryPath(), "P:\\DRAKE09\\FT\\DRKENCLIB.DLL");

    // Without "#" the print-file folder is the same for every year.
    EXPECT_EQ(DrakeLocations("C:\\PRINT", "C:\\DRAKE#\\FT", 2024).PrintFileFolder(), "C:\\PRINT");
}

TEST(DrakeLocations, FilesAndSourcesByYear) {
    const struct {
        int year;
        const char* csm;
        const char* exportList;
        ReturnsSource source;
    } cases[] = {
        {2005, "", "C:\\CLIENT.TXT", ReturnsSource::PrintFiles}, // no database before 2010
        {2006, "", "C:\\CLIENT.TXT", ReturnsSource::PrintFiles},
        {2007, "", "C:\\DRAKE07\\Export\\CLIENT.TXT", ReturnsSource::PrintFiles},
        {2009, "", "C:\\DRAKE09\\Export\\CLIENT.TXT", ReturnsSource::PrintFiles},
        {2010, "C:\\DRAKE10\\DBF\\CSM.DBF", "C:\\DRAKE10\\Export\\CLIENT.TXT", ReturnsSource::CsmDatabase},
        {2014, "C:\\DRAKE14\\DBF\\CSM.DBF", "C:\\DRAKE14\\Export\\CLIENT.TXT", ReturnsSource::CsmDatabase},
        {2015, "C:\\DRAKE15\\DBF\\CSM_DB", "C:\\DRAKE15\\Export\\CLIENT.TXT", ReturnsSource::CsmDatabase},
        {2016, "", "C:\\DRAKE16\\Export\\CLIENT.TXT", ReturnsSource::EfileData},
        {1999, "", "C:\\CLIENT.TXT", ReturnsSource::PrintFiles},
    };
    for (const auto& c : cases) {
        const DrakeLocations at("C:\\DRAKE#\\PF", "C:\\DRAKE#\\FT", c.year);
        EXPECT_EQ(at.CsmDatabasePath(), c.csm) << c.year;
        EXPECT_EQ(at.ExportListPath(), c.exportList) << c.year;
        EXPECT_EQ(at.CalculatedReturnsSource(), c.source) << c.year;
    }
}

// 1990 through 2024 inclusive gives 35 years; a stored year outside that range, an empty one or
// one that is not a number falls back to the current year.
TEST(DrakeLocations, YearList) {
    const QStringList years = DrakeYearList(2024);
    EXPECT_EQ(years.size(), 35);
    EXPECT_EQ(years.first(), "1990");
    EXPECT_EQ(years.last(), "2024");
    const struct {
        const char* stored;
        int chosen;
    } cases[] = {{"2019", 2019}, {"1990", 1990}, {"2025", 2024}, {"1989", 2024}, {"", 2024}, {"20x4", 2024}};
    for (const auto& c : cases) EXPECT_EQ(ChosenDrakeYear(c.stored, 2024), c.chosen) << c.stored;
}

// 3 maps back to calculated returns, as 0 does.
TEST(DrakeLocations, ListSourceNumbers) {
    EXPECT_EQ(ListSourceFromNumber(0), ListSource::CalculatedReturns);
    EXPECT_EQ(ListSourceFromNumber(1), ListSource::ExportList);
    EXPECT_EQ(ListSourceFromNumber(2), ListSource::FilingAddresses);
    EXPECT_EQ(ListSourceFromNumber(3), ListSource::CalculatedReturns)
        << "the screen's own number for calculated returns";
}
