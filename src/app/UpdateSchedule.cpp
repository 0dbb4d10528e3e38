/*
 * Due once today reaches lastCheck plus 30, 7 or 1 days for settings 0, 1 or 2; any other setting
 * is never due.
 */
#include "app/UpdateSchedule.h"

namespace update {

bool IsUpdateCheckDue(int autoUpdate, const QDate& lastCheck, const QDate& today) {
    int days = 0;
    switch (autoUpdate) {
    case 0: days = 30; break;
    case 1: days = 7; break;
    case 2: days = 1; break;
    default: return false;
    }
    return today >= lastCheck.addDays(days);
}

} // namespace update
