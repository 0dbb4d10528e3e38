#pragma once
// Custom printer preferences: for a printer short name, a ".pref" file in
// the database folder holding the queue options (media type, quality,
// envelope feed, ...) that every workstation puts on its envelope jobs for
// that printer. They go on each job only; the queue's own settings are never
// changed, so there is nothing to put back afterwards.
#include "platform/Printers.h"

#include <QString>

#include <utility>
#include <vector>

class DataFiles;

using PrinterSettings = std::vector<std::pair<QString, QString>>; // option keyword, choice keyword

struct PrinterPrefsRead {
    PrinterSettings settings;
    QString problem; // empty when every line was a setting
    // The file is there but could not be read (problem says why): what it
    // holds was never seen, so nothing may be written over it.
    bool unreadable = false;
};

// Larger files are no preference file this program wrote.
inline constexpr qint64 kMaxPrefsFileSize = 64 * 1024;

class PrinterPrefs {
public:
    explicit PrinterPrefs(const DataFiles& files) : m_files(files) {}

    // The file on this machine; empty for the two printer choices and for a
    // name that would reach outside the database folder.
    QString PrefsFile(const QString& printer) const;
    // True when the file exists and is not empty.
    bool PrinterPrefsExist(const QString& printer) const;

    PrinterPrefsRead LoadPrinterPrefs(const QString& printer) const;
    // Writes the settings as the printer's file at once; no settings remove
    // it. False when the file could not be written or removed.
    bool SavePrinterPrefs(const QString& printer, const PrinterSettings& settings) const;
    bool RemovePrinterPrefs(const QString& printer) const;

private:
    const DataFiles& m_files;
};

// The saved settings the queue still offers, for one job. A driver changed
// since they were saved drops what it no longer knows.
PrinterSettings ApplyPrinterPrefs(const PrinterSettings& saved, const platform::PrintQueueDetails& queue);

// The settings that differ from the queue's defaults.
PrinterSettings ChangedSettings(const PrinterSettings& chosen, const platform::PrintQueueDetails& queue);

QString PrefsFileText(const PrinterSettings& settings);
PrinterPrefsRead ParsePrefsFile(const QByteArray& contents);

// The confirmation asked before a printer's preferences are removed.
inline constexpr const char* kRemovePrefsTitle = "Confirm Deleting Custom Preferences?";
QString RemovePrefsQuestion(const QString& printer);
