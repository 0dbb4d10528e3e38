#pragma once
// The help topics the program opens, one page help/<number>.html each. Every
// screen's F1 and every Help button name one of these.
#include <array>

namespace help {

inline constexpr int kUserGuide = 10; // the main window
inline constexpr int kQuickStart = 15;
inline constexpr int kFonts = 20;        // Font Selection
inline constexpr int kLogo = 21;         // Logo Setup
inline constexpr int kPrinting = 22;     // printing, Select Printer, Print to PDF File
inline constexpr int kPrinterSetup = 23; // printer preferences, the size-list filter
inline constexpr int kFavourites = 24;
inline constexpr int kDefineEnvelopes = 25;
inline constexpr int kAddressDatabase = 35; // the database screen and its categories
inline constexpr int kCsvImport = 36;
inline constexpr int kCsvExport = 37;
inline constexpr int kUsps = 38;         // Zip+4 and USPS Verification Settings
inline constexpr int kImb = 39;          // Intelligent Mail Barcode Settings
inline constexpr int kDrakeReturns = 40; // the calculated returns database
inline constexpr int kDrakeClients = 41; // the Drake client screen
inline constexpr int kQuickGrab = 42;
inline constexpr int kDrakeExportList = 43; // Drake's client export list
inline constexpr int kFolderError = 200;
inline constexpr int kFileLocations = 210; // Setup File Locations
inline constexpr int kBackup = 211;        // backup and restore
inline constexpr int kUpdate = 220;        // Check for Update
inline constexpr int kHowDoI = 300;
inline constexpr int kAbout = 310;

inline constexpr std::array kAllTopics{kUserGuide,       kQuickStart,    kFonts,      kLogo,
                                       kPrinting,        kPrinterSetup,  kFavourites, kDefineEnvelopes,
                                       kAddressDatabase, kCsvImport,     kCsvExport,  kUsps,        kImb,
                                       kDrakeReturns,    kDrakeClients,  kQuickGrab,  kDrakeExportList,
                                       kFolderError,     kFileLocations, kBackup,     kUpdate,
                                       kHowDoI,          kAbout};

// The topic of each screen, by the screen's object name: F1 shows it.
struct ScreenTopic {
    const char* screen;
    int topic;
};
inline constexpr ScreenTopic kScreenTopics[] = {
    {"frmMain", kUserGuide},
    {"frmAbout", kAbout},
    {"frmFonts", kFonts},
    {"frmGraphic", kLogo},
    {"frmPickPrinter", kPrinting},
    {"frmFilterEnvs", kPrinterSetup},
    {"frmPrinterPrefs", kPrinterSetup},
    {"frmFavAdd", kFavourites},
    {"frmFavEdit", kFavourites},
    {"frmFavProps", kFavourites},
    {"frmDefine", kDefineEnvelopes},
    {"frmDefineAdd", kDefineEnvelopes},
    {"frmDatabase", kAddressDatabase},
    {"frmCatDefine", kAddressDatabase},
    {"frmCategorize", kAddressDatabase},
    {"frmEditConflict", kAddressDatabase},
    {"frmImport", kCsvImport},
    {"frmExport", kCsvExport},
    {"frmUSPS", kUsps},
    {"frmUSPSSetup", kUsps},
    {"frmImbSetup", kImb},
    {"frmDrake", kDrakeClients},
    {"frmDrakeCats", kDrakeClients},
    {"frmPickGrab", kQuickGrab},
    {"frmFolderError", kFolderError},
    {"frmFileLocations", kFileLocations},
    {"frmProgress", kBackup},
    {"frmFileReplace", kBackup},
    {"frmUpdate", kUpdate},
};

} // namespace help
