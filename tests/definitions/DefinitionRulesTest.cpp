/*
 * Checks that a queue's paper sources become list entries headed by the driver-default entry,
 * number 0, which also heads the fixed source list.
 */
#include "definitions/DefinitionRules.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest print a mismatched entry as its number and text.
void PrintTo(const MediaEntry& e, std::ostream* os) { *os << e.number << " " << e.text.toStdString(); }

namespace {

using platform::PaperSource;

TEST(DefinitionRules, AQueuesSourcesFollowTheDriverDefault) {
    const MediaEntry driverDefault{0, "[000] Use Driver Default"};
    const struct {
        const char* what;
        std::vector<PaperSource> sources;
        std::vector<MediaEntry> entries;
    } cases[] = {
        {"no source option", {}, {driverDefault}},
        {"one tray", {{"Tray1", "Tray 1"}}, {driverDefault, {256, "[256] Tray 1"}}},
        {"standard and own sources, sorted by their text",
         {{"Tray1", "Tray 1"}, {"EnvFeed", "Envelope Feeder"}, {"ManualFeed", "Manual Feed"}},
         {driverDefault, {4, "[004] Manual Feed"}, {5, "[005] Envelope Feeder"}, {256, "[256] Tray 1"}}},
    };
    for (const auto& c : cases) {
        platform::PrintQueueDetails details;
        details.sources = c.sources;
        // Each text is the number in brackets, padded to three digits, then the name, so sorting
        // by text also puts the numbers in order: 4, 5, then 256.
        EXPECT_EQ(QueueSourceEntries(QueueMedia(details)), c.entries) << c.what;
    }
    EXPECT_EQ(FixedSourceEntries().front(), driverDefault) << "the same first entry as the fixed list";
}

} // namespace
