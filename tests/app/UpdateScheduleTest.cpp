/*
 * Checks IsUpdateCheckDue over a table of settings and days since the last check: setting 0 is due
 * after 30 days, 1 after 7, 2 after 1, 3 not even after 9999, and a last check dated in the future
 * is never due.
 */
#include "app/UpdateSchedule.h"

#include <gtest/gtest.h>

TEST(UpdateSchedule, DueByTheSetting) {
    const QDate today(2026, 12, 12);
    const struct {
        int setting;
        int daysAgo;
        bool due;
    } cases[] = {{0, 30, true}, {0, 29, false}, {1, 7, true},     {1, 6, false},
                 {2, 1, true},  {2, 0, false},  {3, 9999, false}, {0, -5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(update::IsUpdateCheckDue(c.setting, today.addDays(-c.daysAgo), today), c.due)
            << c.setting << " " << c.daysAgo;
}
