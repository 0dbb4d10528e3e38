#pragma once
// Everything the main window remembers between runs, in one typed model, and
// the table that ties each value to its key, format and default.
#include "app/FontSpec.h"

#include <QDate>
#include <QString>

namespace platform {
class SettingsStore;
}

enum class AutoUpdate { Monthly = 0, Weekly = 1, Daily = 2, Never = 3 };

struct MainSettings {
    QString DBFolder;
    int WindowState = 0;
    double Height = 5775;
    double Width = 7065;
    bool ForceCaps = false;
    bool ForceCopies = false;
    bool NoPtrWarnings = false;
    int BarCodePos = 2;
    int BarCodeKind = 0; // 0 POSTNET, 1 Intelligent Mail, 2 none
    QString EnvSize;
    bool AutoClear = false;
    QString RetAddr;
    QString MailAddr;
    QString PostNet;
    QString EnvTagline;
    int PrintLogo = 0;
    QString LogoFile;
    int LogoPosOption = 0;
    double LogoSetTop = 0;
    double LogoSetLeft = 0;
    int LogoSizeOption = 0;
    double LogoSetHeight = 0;
    double LogoSetWidth = 0;
    int LogoTaglineOption = 0;
    int LogoTransparency = 0;
    bool RetCatFilterOn = false;
    bool MailCatFilterOn = false;
    QString RetCatFilter;
    QString MailCatFilter;
    bool NoCategoryReminder = false;
    bool NoDrake = false;
    QString DrakePFDir;
    QString DrakeFTDir;
    QString DrakeYear;
    bool DrakeShowPF = true; // older key, only read
    int DrakeRetList = 0;
    int DrakeMailList = 0;
    bool DrakeIgnoreTest = false;
    int DrakePFAge = 0;
    QString DrakeFAFilter;
    int DrakeCase = 0;
    bool EnvFilterOn = false;
    QString EnvFilterList;
    int ListFontSize = 9;
    QString StampImage;
    QString AskPrinter;
    int AutoUpdateSetting = 0; // section "Update"
    QDate LastUpdateCheck = QDate(2000, 1, 1);
    // The Intelligent Mail tracking code (section "IMb"); the serial number
    // is the fixed one, or the counter's in the database folder.
    QString ImbBarcodeId;
    QString ImbServiceType;
    QString ImbMailerId;
    QString ImbSerial;
    bool ImbSerialCounter = false;
    bool ImbHumanReadable = false;
    FontSet Fonts = DefaultFonts();

    bool operator==(const MainSettings&) const = default;
};

// What some defaults are made of.
struct SettingsContext {
    QString defaultDatabaseFolder;
    int majorVersion = 0;
};

namespace settings {

// The main window in its normal state, in twips: never smaller than it was
// designed, and never larger than 100 inches, beyond any screen.
constexpr double kMinHeight = 5775;
constexpr double kMinWidth = 7065;
constexpr double kMaxHeight = 144000;
constexpr double kMaxWidth = 144000;
// A logo position or size, in inches: no envelope is larger.
constexpr double kMaxInches = 100;
// The font dialog's sizes, in points.
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 120;
// The Drake screen's age choices: anytime, today only, 1 to 7, 14 and 30 days.
constexpr int kLastAgeChoice = 10;

// Reads every key; a value that cannot be read keeps its default, and a
// number outside its valid range keeps its default or is moved into it.
MainSettings LoadMainSettings(const platform::SettingsStore& store, const SettingsContext& context);

// Writes every key the main window writes at close (not the favourites, not
// LastUpdateCheck), then removes the older keys that are no longer used.
void SaveMainSettings(platform::SettingsStore& store, const MainSettings& settings);

// Auto-Erase: empties what the next start would otherwise show again.
void ApplyAutoErase(MainSettings& settings);

int NormaliseListFontSize(int size);

FontSet LoadFonts(const platform::SettingsStore& store);
void SaveFonts(platform::SettingsStore& store, const FontSet& fonts);

} // namespace settings
