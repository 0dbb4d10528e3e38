/*
 * Tests how papers and sources reported by a print queue are numbered: a paper gets a standard
 * number when its size matches the standard table in either orientation, a source when its keyword
 * or name matches, and everything else gets numbers from 256 up in queue order. A standard number
 * is given only once, and later matches move on to the next free standard number or to the custom
 * range. The Paper helper turns inches into the twips a queue reports, 1440 per inch.
 * Parameterized suites cover single papers and sources, and plain tests cover collisions, the
 * tables themselves and the page size a fake printer reports.
 */
#include "definitions/PaperNumbers.h"
#include "support/FakePrinters.h"

#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::PaperSize;
using platform::PaperSource;

// A paper of the given size in inches, in twips as a queue reports it.
PaperSize Paper(const char* keyword, double width, double height) {
    // qRound turns 4.125 × 1440 = 5940 and 9.5 × 1440 = 13680 into whole twips; the last member is
    // left empty.
    return {keyword, QString(keyword) + " paper", QSize(qRound(width * 1440), qRound(height * 1440)), {}};
}

std::vector<int> Numbers(const std::vector<NumberedPaper>& papers) {
    std::vector<int> numbers;
    for (const NumberedPaper& p : papers) numbers.push_back(p.number);
    return numbers;
}

std::vector<int> Numbers(const std::vector<NumberedSource>& sources) {
    std::vector<int> numbers;
    for (const NumberedSource& s : sources) numbers.push_back(s.number);
    return numbers;
}

// A test name made of the case's words.
std::string CaseName(const char* words) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in parameter names, so every other
    // character becomes '_': "#10 envelope" gives "_10_envelope".
    for (const char* c = words; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

struct SizeCase {
    const char* what;
    double width, height; // inches
    int number;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what << ": " << c.width << " x " << c.height; }

class StandardSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(StandardSizeTest, OneQueuePaperGetsItsNumber) {
    const SizeCase& c = GetParam();
    const auto numbered = NumberPaperSizes({Paper("P", c.width, c.height)});
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].number, c.number) << c.what;
}

// Tolerance in twips: adding 0.0095 in adds 13.68, rounded to 14 twips, and still matches #10;
// adding 0.011 in adds 15.84, rounded to 16, and falls to 256. A listed size matches in either
// orientation.
INSTANTIATE_TEST_SUITE_P(
    Sizes, StandardSizeTest,
    testing::Values(SizeCase{"Letter", 8.5, 11, 1},
                    SizeCase{"A4 from 210 x 297 mm", 210 / 25.4, 297 / 25.4, 9},
                    SizeCase{"#10 envelope", 4.125, 9.5, 20},
                    SizeCase{"#10 fed long edge first", 9.5, 4.125, 20},
                    SizeCase{"DL", 110 / 25.4, 220 / 25.4, 27}, SizeCase{"C5", 162 / 25.4, 229 / 25.4, 28},
                    SizeCase{"Monarch", 3.875, 7.5, 37}, SizeCase{"B6, listed landscape", 6.929, 4.921, 35},
                    SizeCase{"B6 turned", 4.921, 6.929, 35}, SizeCase{"Tabloid as listed", 11, 17, 3},
                    SizeCase{"Ledger as listed", 17, 11, 4},
                    SizeCase{"#10 just inside the tolerance", 4.125 + 0.0095, 9.5 - 0.0095, 20},
                    SizeCase{"#10 just outside the tolerance", 4.125 + 0.011, 9.5, 256},
                    SizeCase{"A4 just outside on its height", 8.2677, 11.6929 + 0.011, 256},
                    SizeCase{"no standard size", 6, 9, 256}),
    [](const testing::TestParamInfo<SizeCase>& info) { return CaseName(info.param.what); });

TEST(PaperNumbersTest, SameSizedPapersTakeTheNextFreeStandardNumberThenCustomOnes) {
    // Three Letter-sized papers: Letter, Letter Small, Note; a fourth has none left.
    const auto numbered = NumberPaperSizes(
        {Paper("A", 8.5, 11), Paper("B", 8.5, 11), Paper("C", 8.5, 11), Paper("D", 8.5, 11)});
    // With 1, 2 and 18 taken by the first three papers, the fourth starts the custom range.
    EXPECT_EQ(Numbers(numbered), (std::vector<int>{1, 2, 18, 256}));
}

TEST(PaperNumbersTest, CustomPapersAreNumberedFrom256InTheQueuesOrderKeepingTheirNames) {
    const std::vector<PaperSize> queue{Paper("Half", 6, 9), Paper("Env10", 4.125, 9.5), Paper("Card", 4, 6),
                                       Paper("A4", 8.2677, 11.6929), Paper("Banner", 8.5, 36)};
    const auto numbered = NumberPaperSizes(queue);
    // Standard sizes keep their numbers wherever they stand in the queue, and only the unmatched
    // Half, Card and Banner use up 256, 257 and 258 in queue order.
    EXPECT_EQ(Numbers(numbered), (std::vector<int>{256, 20, 257, 9, 258}));
    for (size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(numbered[i].paper, queue[i]);
    // The same queue numbered a second time must give the same numbers.
    EXPECT_EQ(Numbers(NumberPaperSizes(queue)), Numbers(numbered)) << "numbers change between runs";
}

struct SourceCase {
    const char* keyword;
    const char* name;
    int number;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.keyword << " / " << c.name; }

class StandardSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(StandardSourceTest, OneQueueSourceGetsItsNumber) {
    const SourceCase& c = GetParam();
    const auto numbered = NumberPaperSources({{c.keyword, c.name}});
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].number, c.number) << c.keyword << " / " << c.name;
}

// Either the keyword or the name can match: "Tray4" named "Manual Feed" still gets 4, yet "Tray1"
// named "Tray 1" gets 256 while "Upper" with that same name gets 1.
INSTANTIATE_TEST_SUITE_P(
    Sources, StandardSourceTest,
    testing::Values(SourceCase{"Upper", "Tray 1", 1}, SourceCase{"Lower", "Tray 2", 2},
                    SourceCase{"Middle", "Tray 3", 3}, SourceCase{"ManualFeed", "Manual Feed", 4},
                    SourceCase{"manual-feed", "Bypass", 4}, SourceCase{"EnvFeed", "Feeder", 5},
                    SourceCase{"Envelope", "Envelope", 5}, SourceCase{"EnvManual", "Envelope by hand", 6},
                    SourceCase{"Auto", "Automatically Select", 7}, SourceCase{"Tractor", "Tractor", 8},
                    SourceCase{"LargeCapacity", "LCT", 11}, SourceCase{"Cassette", "Cassette", 14},
                    SourceCase{"Tray4", "Manual Feed", 4}, SourceCase{"Tray1", "Tray 1", 256},
                    SourceCase{"PhotoTray", "Photo", 256}),
    [](const testing::TestParamInfo<SourceCase>& info) {
        return CaseName(info.param.keyword) + "_" + CaseName(info.param.name);
    });

TEST(PaperNumbersTest, OtherSourcesAreNumberedFrom256InOrderAndAStandardNumberIsUsedOnce) {
    const std::vector<PaperSource> queue{{"Tray1", "Tray 1"},
                                         {"Auto", "Auto"},
                                         {"Manual", "Manual"},
                                         {"Photo", "Photo"},
                                         {"ManualFeed", "Bypass"}};
    const auto numbered = NumberPaperSources(queue);
    // "Manual" takes 4 first, so the later "ManualFeed" cannot reuse it and becomes the third
    // custom source, 258.
    EXPECT_EQ(Numbers(numbered), (std::vector<int>{256, 7, 4, 257, 258}));
    for (size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(numbered[i].source, queue[i]);
}

TEST(PaperNumbersTest, StandardTablesAreComplete) {
    // There are 41 standard sizes numbered 1 to 41 with no gaps, while the source numbers skip 12
    // and 13.
    EXPECT_EQ(StandardPaperSizes().size(), 41u);
    for (size_t i = 0; i < StandardPaperSizes().size(); ++i)
        EXPECT_EQ(StandardPaperSizes()[i].number, int(i) + 1);
    std::vector<int> sources;
    for (const StandardSource& s : StandardPaperSources()) sources.push_back(s.number);
    EXPECT_EQ(sources, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}));
}

TEST(PrinterPageSizeTest, LandscapeExchangesTheSidesOfTheQueuesPaper) {
    FakePrinters printers;
    printers.details["Envelopes"].sizes = {Paper("Env10", 4.125, 9.5)};
    // PageSize returns twips: #10 at 4.125 by 9.5 in is 5940 by 13680, with the sides swapped for
    // landscape; an unknown paper or printer yields nullopt.
    EXPECT_EQ(printers.PageSize("Envelopes", "Env10", platform::Orientation::Portrait), QSize(5940, 13680));
    EXPECT_EQ(printers.PageSize("Envelopes", "Env10", platform::Orientation::Landscape), QSize(13680, 5940));
    EXPECT_EQ(printers.PageSize("Envelopes", "A4", platform::Orientation::Portrait), std::nullopt);
    EXPECT_EQ(printers.PageSize("Laser", "Env10", platform::Orientation::Portrait), std::nullopt);
}

} // namespace
