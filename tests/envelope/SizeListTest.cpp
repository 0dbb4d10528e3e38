/*
 * Checks the list of envelope sizes. SizeListItems labels each undeleted definition as name on
 * printer, sorts the labels without regard to case and keeps each entry number. With the filter on
 * it keeps only the listed printers plus the two bracketed choices. ChooseSize picks which item to
 * select from a previous and a preferred label.
 */
#include "envelope/SizeList.h"
#include "definitions/Envelopes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

EnvelopeDefinition Def(const QString& name, const QString& printer) {
    EnvelopeDefinition d;
    d.Name = name;
    d.Printer = printer;
    d.EnvWidth = 9.5f;
    d.EnvHeight = 4.125f;
    return d;
}

QStringList Labels(const std::vector<SizeListItem>& items) {
    QStringList labels;
    for (const auto& i : items) labels << i.label;
    return labels;
}

} // namespace

TEST(SizeList, FilterKeepsListedPrintersAndBothChoices) {
    EnvelopeDefinitions defs;
    defs.Append(Def("COM-10", "Brother"));
    defs.Append(Def("C5", "HP LaserJet"));
    defs.Append(Def("A2", "[Windows Default Printer]"));
    defs.Append(Def("b6", "[Ask Each Time]"));
    defs.Append(Def("Gone", "HP LaserJet"));
    // Entry 5 is the fifth one appended, Gone; once it is deleted it appears in no list.
    defs.Entry(5).MarkDeleted();

    // b6 sorts between A2 and C5, so the order ignores case.
    EXPECT_EQ(Labels(SizeListItems(defs, false, "")),
              (QStringList{"A2 on [Windows Default Printer]", "b6 on [Ask Each Time]", "C5 on HP LaserJet",
                           "COM-10 on Brother"}));
    // Lower-case text in the filter still keeps the printer, so matching ignores case as well.
    EXPECT_EQ(Labels(SizeListItems(defs, true, ",hp laserjet,")),
              (QStringList{"A2 on [Windows Default Printer]", "b6 on [Ask Each Time]", "C5 on HP LaserJet"}));
    EXPECT_EQ(Labels(SizeListItems(defs, true, "HP LaserJet")),
              (QStringList{"A2 on [Windows Default Printer]", "b6 on [Ask Each Time]"}))
        << "a printer counts only between commas";
    const auto items = SizeListItems(defs, false, "");
    // COM-10, last in the sorted list, keeps entry 1, the place where it was appended.
    EXPECT_EQ(items[3].entry, 1);

    // The filter dialog writes the list that the size list reads.
    const QString written = PrinterFilterOf({"Brother", "HP LaserJet"});
    EXPECT_EQ(written, ",Brother,,HP LaserJet,");
    EXPECT_TRUE(PrinterFilterHas(written, "hp laserjet"));
    EXPECT_FALSE(PrinterFilterHas(written, "HP"));
    EXPECT_EQ(SizeListItems(defs, true, written).size(), 4u);
}

TEST(SizeList, ChoosingTheSelection) {
    const std::vector<SizeListItem> items = {{"A on X", 1}, {"B on X", 2}, {"C on X", 3}};
    const struct {
        const char* previous;
        const char* preferred;
        int index;
        bool lost;
    } cases[] = {
        {"", "", 0, false},       // first fill, nothing remembered
        {"", "B on X", 1, false}, // start-up: EnvSize
        {"", "Z on X", 0, false}, // start-up: EnvSize gone, no message
        {"C on X", "", 2, false}, // Refresh keeps the selection
        {"Z on X", "", 0, true},  // renamed or deleted elsewhere
        {"Z on X", "B on X", 1, false},
        {"C on X", "A on X", 0, false}, // the editor's definition wins
    };
    // A preferred label that is found wins; otherwise the previous label is kept if found;
    // otherwise the first item is chosen. Only a previous label that vanished, with no preferred
    // label found, counts as lost.
    for (const auto& c : cases) {
        const SizeChoice choice = ChooseSize(items, c.previous, c.preferred);
        EXPECT_EQ(choice.index, c.index) << c.previous << " / " << c.preferred;
        EXPECT_EQ(choice.selectionLost, c.lost) << c.previous << " / " << c.preferred;
    }
    // With no items there is nothing to select, so the index is -1 and nothing is reported lost.
    EXPECT_EQ(ChooseSize({}, "A on X", "").index, -1);
    EXPECT_FALSE(ChooseSize({}, "A on X", "").selectionLost);
}
