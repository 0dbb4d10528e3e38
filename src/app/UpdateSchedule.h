#pragma once
#include <QDate>

namespace update {

// Whether the automatic update check is due today for the setting
// (0 monthly, 1 weekly, 2 daily, 3 never).
bool IsUpdateCheckDue(int autoUpdate, const QDate& lastCheck, const QDate& today);

} // namespace update
