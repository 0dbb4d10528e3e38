#pragma once
// The update check: the update server's version file against the program's
// own version.
#include <QDate>
#include <QString>

namespace platform {
struct Services;
class SettingsStore;
} // namespace platform

namespace update {

inline constexpr const char* kVersionFile = "/TolvaneVersion.ini";
inline constexpr const char* kUpdatePackage = "/tolvane_update.deb";

// major.minor.0.build, e.g. "4.2.0.37".
QString LocalVersionText();

// Compares the four numbers of two version texts (a missing or unreadable
// number counts as 0): negative, 0 or positive as a is older, equal, newer.
int CompareVersions(const QString& a, const QString& b);

// The value of `key` where CR LF, the key and "=" stand in that order with
// exactly that letter case, up to the next CR LF; empty when not found.
QString VersionFileValue(const QString& text, const QString& key);

// "Changes" with each "/n" as a line break.
QString ChangesText(const QString& value);

// The part of a changes text that the update question shows: its first
// lines, up to a size a message box lays out at once; "..." on a line of its
// own when the rest is left out.
QString ChangesForQuestion(const QString& changes);

// The update server's base URL: section "Update", key "Server", else the
// product's web site. Only HTTPS is used.
QString UpdateServer(const platform::SettingsStore& store);

struct UpdateCheckResult {
    bool available = false;
    QString changes;
    QString version; // the newer version the version file names
};

// Fetches the version file, records the check date when it came (in
// `lastCheck` and in the store), and says whether it names a newer version;
// when interactive it tells the user the outcome too.
UpdateCheckResult CheckForUpdate(const platform::Services& services, bool interactive, QDate& lastCheck,
                                 const QDate& today = QDate::currentDate());

} // namespace update
